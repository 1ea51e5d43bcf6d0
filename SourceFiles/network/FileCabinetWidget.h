#pragma once

#include "gui/AnomalyWidget.h"
#include "meeting/MeetingFile.h"
#include "network/RemoteFile.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"

#include <QItemSelection>
#include <QMap>
#include <QPointer>

#include <functional>

class BubbleWidget;
class FileOperation;
class ProgressBar;
class QLabel;
class QStandardItemModel;
class QTableView;

// The meeting's file cabinet: the plain files shared in the meeting with
// name, size, sender and per-row buttons, the upload of this user's files
// and the meeting's document storage. Rows follow the main window's file
// announcements; downloads go through the process-wide downloader, uploads
// through the whiteboard's upload worker.
class FileCabinetWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    static const int kOperationRole = Qt::UserRole + 1;
    static const qint64 kMaxUploadBytes = 209715200;

    explicit FileCabinetWidget(QWidget* parent);

    void clearFileList();
    void addFileRow(int fileId, const QString& name, int size, const QString& url, const QString& sender,
                    bool uploading, int senderId);
    void removeFileRow(int fileId);
    static QString formatFileSize(qint64 bytes, int decimals);
    // Hands each chosen file to the whiteboard's upload: empty files are
    // skipped, those over the limit told of in a system tip; started is
    // called for each upload under way with its request id.
    using UploadStarted = std::function<void(int request, const QString& path, qint64 size)>;
    static void startUploads(const QStringList& paths, bool convert, const UploadStarted& started);

    // The row of that file id (the first one); -1 when there is none.
    int rowOf(int fileId) const;
    FileOperation* operationAt(int row) const;
    ProgressBar* progressAt(int row) const;
    int fileCount() const { return m_fileCount; }
    QTableView* table() const { return m_table; }
    QStandardItemModel* model() const { return m_model; }
    TLButton* uploadButton() { return &m_uploadButton; }
    TLLabel* titleLabel() { return &m_titleLabel; }
    QLabel* storageLabel() const { return m_storageLabel; }
    QMap<int, QString> pendingUploads() const { return m_pending; }

    // Whether another row's copy is, or will be, that path.
    bool isPathTaken(const QString& path, int fileId) const;
    // The removable-disk hint at the global position, arrow on top at position.
    void showDiskHint(const QPoint& globalPos, int position);
    // Tells the user that a file's name cannot be used here.
    void showNameRefused(const QString& name);

public slots:
    void OnConnect(QString sResult, int iPid);
    void onClickUploadBtn(bool b);
    void OnFileChange(int, bool, QString, int, QString, QString, int);
    void OnChairManChange(int oldChairMan, int newChairMan);
    void OnDocumentFailed(int req, int res);
    void OnDocumentReady(int req, int res, wb_file file);
    void OnDocumentProgress(int req, int sent, int total);
    void OndownloadFailed(int id, int iFailedReason);
    void OndownloadReady(RemoteFile file);
    void OndownloadProgress(int req, qlonglong sent, qlonglong total);
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnGetStorageSizeAck(int result, qlonglong residualCapacity, qlonglong totalCapacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrowHeight() const;
    void updateTitle();
    void showProgress(int fileId, qint64 sent, qint64 total);
    // Keeps a copy of this user's finished upload in the download folder.
    void keepUploadedCopy(FileOperation* operation, const QString& source);
    static QString displayName(const QString& name, const QFont& font);
    bool mayDeleteAsSender(int senderId) const;

    int m_fileCount = 0;
    TLLabel m_titleLabel;
    TLButton m_uploadButton;
    QTableView* m_table;
    QStandardItemModel* m_model;
    QLabel* m_storageLabel;
    qint64 m_totalBytes = 0;
    qint64 m_remainingBytes = 0;
    QMap<int, QString> m_pending;
    QPointer<BubbleWidget> m_diskHint;
};
