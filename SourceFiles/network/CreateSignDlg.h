#pragma once

#include "gui/GeneralDialog.h"
#include "network/SignWebKit.h"

class QWebView;

// The dialog in which the chairman creates a sign-in activity on a page of
// the web server. The page reaches the client through "signobj" (a message
// box, closing the dialog) only while it comes from the web server itself;
// links in it do not navigate and plug-ins stay off.
class CreateSignDlg : public GeneralDialog
{
    Q_OBJECT

public:
    CreateSignDlg();
    ~CreateSignDlg() override;

    QWebView* webView() const { return m_webView; }
    // Whether a page at this address may see "signobj": the scheme, host and
    // port of the web base address.
    static bool isWebServerPage(const QUrl& url);

public slots:
    void slotLoadFinished(bool ok);
    void populateJavaScriptWindowObject();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWebView* m_webView;
    SignWebKit m_signObject;
};
