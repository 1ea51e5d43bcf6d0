#include "WebBrowser.h"

#include <QPointer>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

// The page behind the view: it routes every navigation decision and every
// window request to its browser and keeps script dialogs quiet in silent
// mode. A page made for a window request only catches the address that
// window was to load, hands it over and goes.
class WebBrowserPage : public QWebPage
{
public:
    WebBrowserPage(WebBrowser* browser, QObject* parent, bool windowCatcher)
        : QWebPage(parent), m_browser(browser), m_windowCatcher(windowCatcher)
    {
        QWebSettings* s = settings();
        s->setAttribute(QWebSettings::PluginsEnabled, false);
        s->setAttribute(QWebSettings::JavaEnabled, false);
        s->setAttribute(QWebSettings::JavascriptEnabled, true);
        // Without it a script's window.open never reaches createWindow, and
        // the new-window hook would not hear of it.
        s->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    }

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override
    {
        if (!m_browser)
            return false;
        if (m_windowCatcher) {
            if (!m_caught) {
                m_caught = true;
                m_browser->askForWindow(request.url());
                deleteLater();
            }
            return false;
        }
        // No frame: the page wants the address in a new window.
        const bool newWindow = frame == nullptr;
        return m_browser->decide(request.url(), int(type), frame == mainFrame(), newWindow);
    }

    QWebPage* createWindow(WebWindowType) override
    {
        if (!m_browser)
            return nullptr;
        return new WebBrowserPage(m_browser, m_browser, true);
    }

    void javaScriptAlert(QWebFrame* frame, const QString& msg) override
    {
        if (!m_browser || !m_browser->isSilent())
            QWebPage::javaScriptAlert(frame, msg);
    }

    bool javaScriptConfirm(QWebFrame* frame, const QString& msg) override
    {
        if (m_browser && m_browser->isSilent())
            return false;
        return QWebPage::javaScriptConfirm(frame, msg);
    }

    bool javaScriptPrompt(QWebFrame* frame, const QString& msg, const QString& defaultValue, QString* result) override
    {
        if (m_browser && m_browser->isSilent())
            return false;
        return QWebPage::javaScriptPrompt(frame, msg, defaultValue, result);
    }

    void javaScriptConsoleMessage(const QString& message, int lineNumber, const QString& sourceID) override
    {
        if (!m_browser || !m_browser->isSilent())
            QWebPage::javaScriptConsoleMessage(message, lineNumber, sourceID);
    }

private:
    QPointer<WebBrowser> m_browser;
    bool m_windowCatcher;
    bool m_caught = false;
};

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
    , m_view(new QWebView(this))
{
    installPage();
}

void WebBrowser::installPage()
{
    // The view deletes the page it owned before.
    auto* page = new WebBrowserPage(this, m_view, false);
    m_view->setPage(page);
    connect(page, &QWebPage::loadFinished, this, &WebBrowser::loadFinished);
}

void WebBrowser::navigate(const QString& address)
{
    m_ownPending = true;
    m_view->load(QUrl(address));
}

void WebBrowser::goBack()
{
    m_ownPending = true;
    m_view->back();
}

void WebBrowser::goForward()
{
    m_ownPending = true;
    m_view->forward();
}

void WebBrowser::refresh()
{
    m_ownPending = true;
    m_view->reload();
}

void WebBrowser::clear()
{
    m_ownPending = false;
    m_view->stop();
    installPage();
}

void WebBrowser::setSilent(bool silent)
{
    m_silent = silent;
}

QUrl WebBrowser::url() const
{
    return m_view->url();
}

void WebBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

bool WebBrowser::decide(const QUrl& url, int type, bool mainFrame, bool newWindow)
{
    if (newWindow) {
        askForWindow(url);
        return false;
    }
    int flags = NavigateByPage;
    if (mainFrame && m_ownPending) {
        flags = NavigateOwn;
        m_ownPending = false;
    } else if (type != QWebPage::NavigationTypeOther) {
        flags = NavigateByUser;
    }
    return !m_beforeNavigate || m_beforeNavigate(url, flags, mainFrame);
}

void WebBrowser::askForWindow(const QUrl& url)
{
    if (m_newWindow)
        m_newWindow(url, NewWindowRequested);
}
