#pragma once

#include "tlui/tlwidget.h"

#include <QUrl>

class TLButton;
class TLLineEdit;
class WebBrowser;

// The data area's web view: a navigation bar over an embedded browser. The
// web sharer browses freely and every top-level page it reaches is published
// to the room as RoomMsg::ShowWebPage; everybody else follows those addresses and
// cannot leave them by clicking in the page.
class ShareWebWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit ShareWebWidget(QWidget* parent);

    // Follows the sharer: an address disables the bar and navigates to it;
    // an empty one enables the bar and resets the browser.
    void showAddress(const QString& url);
    void reset();

    // Made on first use.
    WebBrowser* browser();
    TLLineEdit* addressField() const { return m_address; }
    TLButton* goButton() const { return m_go; }
    TLButton* backButton() const { return m_back; }
    TLButton* forwardButton() const { return m_forward; }
    TLButton* refreshButton() const { return m_refresh; }

    // The browser's hooks, public so that tests can hand them a navigation
    // the page would make.
    bool onBeforeNavigate(const QUrl& url, int flags, bool topLevel);
    void onNewWindow(const QUrl& url, int flags);

public slots:
    void onSelected();
    void onDownLoadWeb();
    void onBtnGoDownLoadWeb(bool);
    void onRefreshWeb(bool);
    void onBackClick(bool);
    void onForwardClick(bool);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void navigate(const QString& address);
    void publish(const QString& address);
    void setBarEnabled(bool enabled);
    void placeBrowser();

    WebBrowser* m_browser = nullptr;
    TLButton* m_back;
    TLButton* m_forward;
    TLButton* m_refresh;
    TLLineEdit* m_address;
    TLButton* m_go;
};
