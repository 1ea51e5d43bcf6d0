#pragma once

#include "platform/WebPageView.h"

#include <QUrl>
#include <QWidget>

#include <functional>

// Stands in for the system's embedded Web Browser control, which the shared
// web view hosts: a web page view, made on the first navigation, offering
// only the operations the web view uses. Navigations pass through a
// before-navigate hook that may cancel them, and a page never opens a window
// of its own: a request for one goes to the new-window hook with the address
// it wanted and is refused.
//
// Navigation flags as the hooks see them: the control's own numbers, so the
// web view's rules keep them.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    // A navigation this control started (navigate, back, forward, refresh).
    static constexpr int NavigateOwn = 0;
    // A navigation the page made by itself: a redirect, a script, a frame
    // loading its document.
    static constexpr int NavigateByPage = 256;
    // A navigation the user started in the page: a link click, a form
    // submitted or sent again, back or forward from the keyboard.
    static constexpr int NavigateByUser = 64;
    // A new window asked for by the page (script or a link with a target).
    static constexpr int NewWindowRequested = 6;

    // Returns false to cancel the navigation. topLevel is false for frames.
    using BeforeNavigate = std::function<bool(const QUrl& url, int flags, bool topLevel)>;
    using NewWindow = std::function<void(const QUrl& url, int flags)>;

    explicit WebBrowser(QWidget* parent);

    void navigate(const QString& address);
    void goBack();
    void goForward();
    void refresh();
    // Leaves the page and forgets the history, as a fresh control would be.
    void clear();

    // Silent: script dialogs and console messages are dropped.
    void setSilent(bool silent);
    bool isSilent() const { return m_silent; }

    void setBeforeNavigate(BeforeNavigate hook) { m_beforeNavigate = std::move(hook); }
    void setNewWindow(NewWindow hook) { m_newWindow = std::move(hook); }

    QUrl url() const;
    // Null until the first navigation.
    WebPageView* view() const { return m_view; }

signals:
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WebPageView* page();
    bool decide(const QUrl& url, WebPageView::Cause cause, bool mainFrame);
    void askForWindow(const QUrl& url);

    WebPageView* m_view = nullptr;
    BeforeNavigate m_beforeNavigate;
    NewWindow m_newWindow;
    bool m_silent = false;
    // Set by the control's own operations until the next top-level request.
    bool m_ownPending = false;
};
