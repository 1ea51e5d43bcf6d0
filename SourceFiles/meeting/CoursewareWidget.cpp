#include "CoursewareWidget.h"

#include <QVBoxLayout>

CoursewareWidget::CoursewareWidget(QWidget* parent)
    : AnomalyWidget(parent)
    , m_docList(this)
{
    setArrow(1, 20, 5);
    setFixedSize(250, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 6);
    layout->addWidget(&m_docList);
}

void CoursewareWidget::onDocsChange(bool removed, MeetingFile file)
{
    m_docList.onDocsChange(removed, file);
}

void CoursewareWidget::onPageChange(int fileId, int pageId, int fromId)
{
    m_docList.onPageChange(fileId, pageId, fromId);
}

void CoursewareWidget::OnHostChange(int userId, int status)
{
    m_docList.OnHostChange(userId, status);
}

void CoursewareWidget::OnChairManChange(int oldChairman, int newChairman)
{
    m_docList.OnChairManChange(oldChairman, newChairman);
}

void CoursewareWidget::OnDocumentProgress(int req, int sent, int total)
{
    m_docList.OnDocumentProgress(req, sent, total);
}

void CoursewareWidget::OnDocumentReady(int req, int res, wb_file file)
{
    m_docList.OnDocumentReady(req, res, file);
}

void CoursewareWidget::OnDocumentFailed(int req, int res)
{
    m_docList.OnDocumentFailed(req, res);
}
