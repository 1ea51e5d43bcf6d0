#pragma once

#include "meeting/MeetingFile.h"
#include "tlui/tlwidget.h"

// The meeting's document list. Least form: the documents issue builds the
// list; until then it only takes the events its users send it.
class DocListWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit DocListWidget(QWidget* parent);

signals:
    void shareDocument(int fileId, QString fileName);

public slots:
    void onDocsChange(bool removed, MeetingFile file);
    void onPageChange(int fileId, int pageId, int fromId);
    void OnHostChange(int userId, int status);
    void OnChairManChange(int oldChairman, int newChairman);
    void clearDocListWidget();
    void OnDocumentProgress(int req, int sent, int total);
    void OnDocumentReady(int req, int res, wb_file file);
    void OnDocumentFailed(int req, int res);
    void OnGetStorageSizeAck(int result, qlonglong remaining, qlonglong total);
};
