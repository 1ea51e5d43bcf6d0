#pragma once

#include "gui/GeneralDialog.h"

class QUrl;
class WebPageView;

// A dialog showing one page of the web server, which reaches the client
// through a single script object. The page sees that object only while the
// main frame comes from the web server itself; links in it do not navigate
// and plug-ins stay off.
class WebServerPageDialog : public GeneralDialog
{
    Q_OBJECT

public:
    ~WebServerPageDialog() override;

    WebPageView* webView() const { return m_webView; }
    // Whether a page at this address may see the script object: the scheme,
    // host and port of the web base address.
    static bool isWebServerPage(const QUrl& url);

public slots:
    void slotLoadFinished(bool ok);
    void populateJavaScriptWindowObject();

protected:
    WebServerPageDialog(const QString& title, const QString& scriptObjectName);

    // Takes the object over as a child, so it outlives the view (see the
    // destructor). Set it before the page is loaded.
    void setScriptObject(QObject* object);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WebPageView* m_webView;
    QString m_scriptObjectName;
    QObject* m_scriptObject = nullptr;
};
