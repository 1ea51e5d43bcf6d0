#include "WebPageNotice.h"

#include "gui/LngTexts.h"

#include <QLabel>
#include <QMetaObject>

WebPageNotice::WebPageNotice(QWidget* parent) : WebPageView(parent), m_label(new QLabel(this))
{
    // A blank page with the notice on it, readable over any background.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(80, 87, 102));
    setPalette(colours);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setText(LngTexts::lng_webview_unavailable);
}

QString WebPageNotice::text() const
{
    return m_label->text();
}

void WebPageNotice::load(const QUrl&)
{
    fail();
}

void WebPageNotice::reload()
{
    fail();
}

void WebPageNotice::fail()
{
    // Queued, as an engine reports a failed load: callers connect after
    // asking for the page.
    QMetaObject::invokeMethod(this, [this] { emit loadFinished(false); }, Qt::QueuedConnection);
}

void WebPageNotice::resizeEvent(QResizeEvent* event)
{
    WebPageView::resizeEvent(event);
    m_label->setGeometry(rect().adjusted(20, 20, -20, -20));
}
