#pragma once

#include "tlui/tlbutton.h"
#include "tlui/tlwidget.h"

#include <QString>

class FunctionMenu;

// The function panel at the foot of the side panel: the local user's speak
// and host requests, the broadcast of the fixed-profile meetings and the
// share functions. One share function is a button; the others that the
// meeting offers are in the menu behind the small more button. The panel
// keeps no share state: it asks the main window every time.
class FunctionWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit FunctionWidget(QWidget* parent);
    ~FunctionWidget() override;

    static QString documentFilter();
    static QString mediaFilter();
    // Documents larger than this are refused.
    static constexpr qint64 kMaxDocumentBytes = 209715200;

    TLButton* applySpeakButton() { return &m_applySpeak; }
    TLButton* hostButton() { return &m_host; }
    TLButton* shareDocButton() { return &m_shareDoc; }
    TLButton* shareScreenButton() { return &m_shareScreen; }
    TLButton* broadcastButton() { return &m_broadcast; }
    TLButton* shareWebButton() { return &m_shareWeb; }
    TLButton* shareMediaButton() { return &m_shareMedia; }
    TLButton* moreButton() { return &m_more; }
    TLButton* shownShareButton() const { return m_shown; }
    FunctionMenu* menu() const { return m_menu; }

signals:
    void shareDocument(int fileId, QString fileName);

public slots:
    void applySpeakClicked(bool);
    void applyHostClicked(bool);
    void shareDocClicked(bool);
    void shareScreenClicked(bool);
    void shareWebClick(bool);
    void shareMediaClicked(bool);
    void onBtnClickBroadCast(bool checked);
    void onClickMenu();
    void onSelMenu(int bits);
    void OnSpeakChange(int userId, int state);
    void OnHostChange(int userId, int state);
    void shareWebResult(int owner);
    void shareMediaResult(int owner);
    void shareAppResult(int owner);
    void clearFuntionWidget();
    void OnInitModule();
    void OnConnect(QString result, int code);
    void OnGetStorageSizeAck(int result, qlonglong remaining, qlonglong total);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tipAbove(TLButton* button, const QString& text);
    // The chairman and a user in control may share; others get the tip.
    bool mayShare();
    // Terminal devices keep documents and media on a removable disk.
    bool removableDiskPresent();
    void uploadDocuments(const QStringList& paths);

    TLButton m_applySpeak;
    TLButton m_host;
    TLButton m_shareDoc;
    TLButton m_shareScreen;
    TLButton m_broadcast;
    TLButton m_shareWeb;
    TLButton m_shareMedia;
    TLButton m_more;
    TLButton* m_shown = nullptr;
    FunctionMenu* m_menu = nullptr;
};
