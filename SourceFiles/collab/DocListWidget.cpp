#include "DocListWidget.h"

DocListWidget::DocListWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::white))
{
}

void DocListWidget::onDocsChange(bool, MeetingFile)
{
}

void DocListWidget::onPageChange(int, int, int)
{
}

void DocListWidget::OnHostChange(int, int)
{
}

void DocListWidget::OnChairManChange(int, int)
{
}

void DocListWidget::clearDocListWidget()
{
}

void DocListWidget::OnDocumentProgress(int, int, int)
{
}

void DocListWidget::OnDocumentReady(int, int, wb_file)
{
}

void DocListWidget::OnDocumentFailed(int, int)
{
}

void DocListWidget::OnGetStorageSizeAck(int, qlonglong, qlonglong)
{
}
