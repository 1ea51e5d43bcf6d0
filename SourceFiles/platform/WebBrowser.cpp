/*
 * Wraps a page view made on demand and labels each navigation it reports as own, user or page
 * before asking the hook. The control's operations raise m_ownPending before they call the view,
 * because decide() reads it when the resulting request comes in and lowers it at the next
 * main-frame one.
 */
#include "WebBrowser.h"

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {}

WebPageView* WebBrowser::page()
{
    if (m_view)
        return m_view;
    m_view = WebPageView::create(this);
    m_view->setGeometry(rect());
    // setSilent() may have been called before there was a view, so the stored choice is applied
    // now.
    m_view->setSilent(m_silent);
    m_view->setNavigationHook(
        [this](const QUrl& url, WebPageView::Cause cause, bool mainFrame) { return decide(url, cause, mainFrame); });
    m_view->setWindowHook([this](const QUrl& url) { askForWindow(url); });
    connect(m_view, &WebPageView::loadFinished, this, &WebBrowser::loadFinished);
    m_view->show();
    return m_view;
}

void WebBrowser::navigate(const QString& address)
{
    m_ownPending = true;
    page()->load(QUrl(address));
}

// Without a page yet there is no history to move in nor a page to reload.
void WebBrowser::goBack()
{
    if (!m_view)
        return;
    m_ownPending = true;
    m_view->back();
}

void WebBrowser::goForward()
{
    if (!m_view)
        return;
    m_ownPending = true;
    m_view->forward();
}

void WebBrowser::refresh()
{
    if (!m_view)
        return;
    m_ownPending = true;
    m_view->reload();
}

void WebBrowser::clear()
{
    // A mark left by an operation that led to no request would otherwise label a later navigation
    // as the control's own.
    m_ownPending = false;
    if (m_view)
        m_view->clear();
}

void WebBrowser::setSilent(bool silent)
{
    m_silent = silent;
    if (m_view)
        m_view->setSilent(silent);
}

QUrl WebBrowser::url() const
{
    return m_view ? m_view->url() : QUrl();
}

void WebBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}

bool WebBrowser::decide(const QUrl& url, WebPageView::Cause cause, bool mainFrame)
{
    int flags = NavigateByPage;
    // A frame's request leaves the mark standing: if one arrives right after navigate(), it gets
    // 256 or 64 by its cause, and the main frame's request still gets 0.
    if (mainFrame && m_ownPending) {
        flags = NavigateOwn;
        m_ownPending = false;
    } else if (cause != WebPageView::Cause::Other) {
        flags = NavigateByUser;
    }
    return !m_beforeNavigate || m_beforeNavigate(url, flags, mainFrame);
}

void WebBrowser::askForWindow(const QUrl& url)
{
    if (m_newWindow)
        m_newWindow(url, NewWindowRequested);
}
