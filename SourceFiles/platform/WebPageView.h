#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

// A web page in a widget. The web engine is large and only a web share or a
// web server dialog needs it, so the implementation lives in a library of
// the program folder that create() loads on first use.
class WebPageView : public QWidget
{
    Q_OBJECT

public:
    // How a navigation came about, as the engine reports it.
    enum class Cause { Other, LinkClicked, FormSubmitted, BackOrForward, Reload, FormResubmitted };
    // Returns false to refuse the navigation; mainFrame is false for frames.
    using NavigationHook = std::function<bool(const QUrl& url, Cause cause, bool mainFrame)>;
    // The page asked for a window of its own showing url. None is opened;
    // without a hook the request is dropped.
    using WindowHook = std::function<void(const QUrl& url)>;

    // The engine's view; when its library cannot be loaded, a view that says
    // so (the reason is in the log) and loads nothing.
    static WebPageView* create(QWidget* parent);

    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    // Stops loading and starts over on an empty page without history.
    virtual void clear() = 0;
    virtual QUrl url() const = 0;

    // Silent: script dialogs and console messages are dropped.
    virtual void setSilent(bool silent) = 0;
    virtual void setNavigationHook(NavigationHook hook) = 0;
    virtual void setWindowHook(WindowHook hook) = 0;

    // Scheme, host and port of the security origin of the main frame.
    virtual QUrl origin() const = 0;
    // Makes the object a property of the main frame's script window, until
    // the next document replaces that window (see scriptObjectsCleared).
    virtual void addScriptObject(const QString& name, QObject* object) = 0;

signals:
    void loadFinished(bool ok);
    // A new document got a fresh script window: objects added before are gone.
    void scriptObjectsCleared();

protected:
    explicit WebPageView(QWidget* parent);
};
