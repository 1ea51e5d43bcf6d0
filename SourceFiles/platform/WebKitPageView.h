#pragma once

#include "platform/WebPageView.h"

class QWebView;

// The web engine's view, built into the plugin library talvowebkit: a
// QtWebKit view whose page routes every navigation and window request
// through the hooks. Plug-ins and Java stay off; scripts run and may ask
// for windows, which only reach the window hook.
class WebKitPageView : public WebPageView
{
    Q_OBJECT

public:
    explicit WebKitPageView(QWidget* parent);
    ~WebKitPageView() override;

    void load(const QUrl& url) override;
    void back() override;
    void forward() override;
    void reload() override;
    void clear() override;
    QUrl url() const override;

    void setSilent(bool silent) override { m_silent = silent; }
    bool isSilent() const { return m_silent; }
    void setNavigationHook(NavigationHook hook) override { m_navigationHook = std::move(hook); }
    void setWindowHook(WindowHook hook) override { m_windowHook = std::move(hook); }

    QUrl origin() const override;
    void addScriptObject(const QString& name, QObject* object) override;

    // What the page asks of its view.
    bool allows(const QUrl& url, Cause cause, bool mainFrame) const;
    bool takesWindowRequests() const { return bool(m_windowHook); }
    void requestWindow(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void installPage();

    QWebView* m_view;
    NavigationHook m_navigationHook;
    WindowHook m_windowHook;
    bool m_silent = false;
};
