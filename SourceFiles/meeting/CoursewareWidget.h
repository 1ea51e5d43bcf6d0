#pragma once

#include "collab/DocListWidget.h"
#include "gui/AnomalyWidget.h"
#include "meeting/MeetingFile.h"

// The tool bar's pop-up with the meeting's document list; it passes the main
// window's document and page events on to the list.
class CoursewareWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit CoursewareWidget(QWidget* parent);

    DocListWidget& docList() { return m_docList; }

public slots:
    void onDocsChange(bool removed, MeetingFile file);
    void onPageChange(int fileId, int pageId, int fromId);
    void OnHostChange(int userId, int status);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnDocumentProgress(int req, int sent, int total);
    void OnDocumentReady(int req, int res, wb_file file);
    void OnDocumentFailed(int req, int res);

private:
    DocListWidget m_docList;
};
