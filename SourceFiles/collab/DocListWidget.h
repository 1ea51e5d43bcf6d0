#pragma once

#include "meeting/MeetingFile.h"
#include "tlui/tlwidget.h"

#include <QMap>

#include <climits>
#include <QString>

class TLListWidget;
class TLListWidgetItem;
class docListItem;

// The side panel's document list: the whiteboard first, then the meeting's
// documents and the local uploads while they run. Opens documents on the
// data area (audio in the shared player), deletes them and takes dropped
// files for upload, all through the main window.
class DocListWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit DocListWidget(QWidget* parent);

    TLListWidget* list() const { return m_list; }
    docListItem* item(int fileId) const { return m_items.value(fileId); }
    int currentFileId() const { return m_currentFileId; }
    int currentPage() const { return m_currentPage; }
    qlonglong residualCapacity() const { return m_residualCapacity; }

    // The document right: chairman, or holder of the control right.
    static bool hasDocumentRight();

signals:
    void shareDocument(int req, QString filename);

public slots:
    void onDocsChange(bool isDel, MeetingFile mtfile);
    void onPageChange(int fileId, int page, int sender);
    void OnHostChange(int userID, int status);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnDocumentProgress(int req, int sent, int total);
    void OnDocumentReady(int req, int res, wb_file file);
    void OnDocumentFailed(int req, int error);
    void OnGetStorageSizeAck(int result, qlonglong residualCapacity, qlonglong totalCapacity);
    void clearDocListWidget();
    void itemDoubleClicked(TLListWidgetItem* item);
    void onDeleteItem(docListItem* item);

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyRight(bool right, bool checkUser);
    void uploadDropped(const QString& path);
    void moveCurrentAwayFrom(docListItem* item);
    docListItem* addRow(const MeetingFile& file);

    TLListWidget* m_list;
    QMap<int, docListItem*> m_items;
    int m_currentFileId = 0;
    int m_currentPage = 1;
    // The row marked current last; a page can name a document before its row
    // exists, so this can differ from the current file id.
    int m_checkedFileId = kNoRow;
    static constexpr int kNoRow = INT_MIN;
    qlonglong m_residualCapacity = 0;
    qlonglong m_totalCapacity = 0;
};
