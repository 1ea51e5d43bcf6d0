#pragma once

#include <QPointer>
#include <QWebPage>

class WebKitPageView;

// The page behind a WebKitPageView: it routes every navigation decision and
// every window request to its view and keeps script dialogs quiet in silent
// mode. A page made for a window request only catches the address that
// window was to load, hands it over and goes.
class WebKitPage : public QWebPage
{
    Q_OBJECT

public:
    WebKitPage(WebKitPageView* view, QObject* parent, bool windowCatcher);

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;
    QWebPage* createWindow(WebWindowType) override;
    void javaScriptAlert(QWebFrame* frame, const QString& msg) override;
    bool javaScriptConfirm(QWebFrame* frame, const QString& msg) override;
    bool javaScriptPrompt(QWebFrame* frame, const QString& msg, const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(const QString& message, int lineNumber, const QString& sourceID) override;

private:
    bool silent() const;

    QPointer<WebKitPageView> m_view;
    bool m_windowCatcher;
    bool m_caught = false;
};
