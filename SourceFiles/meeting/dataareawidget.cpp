#include "dataareawidget.h"

dataareawidget::dataareawidget(QWidget* parent)
    : QWidget(parent)
{
}


void dataareawidget::fullScreenClicked(bool full)
{
    m_fullScreen = full;
}

void dataareawidget::showUrl(const QString& url)
{
    m_url = url;
}

void dataareawidget::OnChairManChange(int, int)
{
}

int dataareawidget::uploadDocument(const QString&, bool)
{
    return 0;
}

void dataareawidget::deleteDocument(int)
{
}
