/*
 * Turns the engine's page callbacks into calls on the owning view. A navigation inside a frame is
 * put to the view's allows(). A request for a window gets a second page of this same class, which
 * passes its first address to requestWindow(), refuses to load it and then deletes itself. Dialogs
 * and console output first check silent().
 */
#include "WebKitPage.h"

#include "platform/WebKitPageView.h"

#include <QNetworkRequest>
#include <QWebFrame>
#include <QWebSettings>

namespace {

WebPageView::Cause causeOf(QWebPage::NavigationType type)
{
    switch (type) {
    case QWebPage::NavigationTypeLinkClicked:
        return WebPageView::Cause::LinkClicked;
    case QWebPage::NavigationTypeFormSubmitted:
        return WebPageView::Cause::FormSubmitted;
    case QWebPage::NavigationTypeBackOrForward:
        return WebPageView::Cause::BackOrForward;
    case QWebPage::NavigationTypeReload:
        return WebPageView::Cause::Reload;
    case QWebPage::NavigationTypeFormResubmitted:
        return WebPageView::Cause::FormResubmitted;
    default:
        return WebPageView::Cause::Other;
    }
}

} // namespace

WebKitPage::WebKitPage(WebKitPageView* view, QObject* parent, bool windowCatcher)
    : QWebPage(parent), m_view(view), m_windowCatcher(windowCatcher)
{
    QWebSettings* s = settings();
    s->setAttribute(QWebSettings::PluginsEnabled, false);
    s->setAttribute(QWebSettings::JavaEnabled, false);
    s->setAttribute(QWebSettings::JavascriptEnabled, true);
    // Without it a script's window.open never reaches createWindow, and
    // the window hook would not hear of it.
    s->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
}

bool WebKitPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    // The guarded pointer turns null once the view is destroyed; from then on the page refuses
    // every request.
    if (!m_view)
        return false;
    if (m_windowCatcher) {
        // The engine is still inside this call, so the page may only be deleted later, from the
        // event loop. More requests can arrive before that, and m_caught keeps them from reaching
        // the window hook a second time.
        if (!m_caught) {
            m_caught = true;
            m_view->requestWindow(request.url());
            deleteLater();
        }
        return false;
    }
    // No frame: the page wants the address in a new window.
    if (!frame) {
        m_view->requestWindow(request.url());
        return false;
    }
    return m_view->allows(request.url(), causeOf(type), frame == mainFrame());
}

QWebPage* WebKitPage::createWindow(WebWindowType)
{
    // With no window hook set there is nobody to tell, so no catcher is made and the null result
    // denies the window.
    if (!m_view || !m_view->takesWindowRequests())
        return nullptr;
    // A catcher that never receives a navigation never schedules its own deletion; having the view
    // as parent frees it at the latest with the view.
    return new WebKitPage(m_view, m_view, true);
}

bool WebKitPage::silent() const
{
    return m_view && m_view->isSilent();
}

void WebKitPage::javaScriptAlert(QWebFrame* frame, const QString& msg)
{
    if (!silent())
        QWebPage::javaScriptAlert(frame, msg);
}

bool WebKitPage::javaScriptConfirm(QWebFrame* frame, const QString& msg)
{
    // In silent mode the script gets false, the same answer as when the user cancels.
    return !silent() && QWebPage::javaScriptConfirm(frame, msg);
}

bool WebKitPage::javaScriptPrompt(QWebFrame* frame, const QString& msg, const QString& defaultValue, QString* result)
{
    return !silent() && QWebPage::javaScriptPrompt(frame, msg, defaultValue, result);
}

void WebKitPage::javaScriptConsoleMessage(const QString& message, int lineNumber, const QString& sourceID)
{
    if (!silent())
        QWebPage::javaScriptConsoleMessage(message, lineNumber, sourceID);
}
