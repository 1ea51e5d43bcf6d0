#pragma once

#include "meeting/MeetingFile.h"
#include "tlui/tllistwidgetitem.h"

#include <QPixmap>
#include <QString>

class QTimer;
class TLButton;
class TLListWidget;

// One row of the document list: a meeting document (or the whiteboard, or a
// local upload while it runs, keyed by its request id) with its open and
// delete buttons and, during an upload, a progress bar.
class docListItem : public TLListWidgetItem
{
    Q_OBJECT

public:
    docListItem(int fileId, int pageCount, int currentPage, const QString& url, const QString& fileName,
                TLListWidget* list);

    int fileId() const { return m_fileId; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    int size() const { return m_size; }
    QString url() const { return m_url; }
    bool isCurrent() const { return m_current; }
    QString fileName() const { return m_fileName; }
    int progress() const { return m_progress; }
    bool isDeletable() const { return m_deletable; }
    TLButton* openButton() const { return m_openButton; }
    TLButton* deleteButton() const { return m_deleteButton; }

    void setFileName(const QString& name);
    void setDeletable(bool on);
    void setCurrent(bool current);
    void setCurrentPage(int page);
    void setProgress(int progress);
    void setFromMeetingFile(const MeetingFile& file);
    void setFromWbFile(const wb_file& file);
    MeetingFile toMeetingFile() const;
    // The upload failed: the row says so and removes itself after 3000 ms.
    void showFailure(const QString& failedText);

signals:
    void deleteItem(docListItem* item);

public slots:
    void openClicked(bool checked = false);
    void deleteClicked(bool checked = false);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeButtons();
    void paintProgress();

    int m_fileId;
    int m_pageCount;
    int m_currentPage;
    int m_size = 0;
    QString m_url;
    QString m_fileName;
    QPixmap m_icon;
    TLButton* m_openButton;
    TLButton* m_deleteButton;
    bool m_current = false;
    int m_progress = -1;
    bool m_deletable = false;
    QTimer* m_removal = nullptr;
};
