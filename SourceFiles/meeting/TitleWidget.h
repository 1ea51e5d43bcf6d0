#pragma once

#include "gui/QMessageBoxEx.h"
#include "tlui/tllabel.h"
#include "tlui/tlbutton.h"
#include "tlui/tlwidget.h"

#include <QPoint>
#include <QProcess>
#include <QTimer>

class FileCabinetWidget;
class LayoutWidget;
class QNetworkReply;
class QueryLiveParamDlg;
class SettingWidget;
class SignInCodeWidget;
class SummaryWidget;
class inviteWidget;
class userlistwidget;

// The top strip of the meeting window: window buttons, the buttons that open
// the meeting's pop-ups (file cabinet, invitation, layout, settings, summary,
// sign-in code), the meeting title, system tips sliding in from the top and
// the unread-chat badge. It drags, maximises and restores the frameless
// window, and behind its record button runs the live push stream and the
// server recording.
class TitleWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit TitleWidget(QWidget* parent);
    ~TitleWidget() override;

    // Passes the refresh of the camera list on to the settings dialog.
    void updateSettingWidget();
    // The strip the main window lends the bar's left end (or none).
    void setLeftWidget(QWidget* widget);
    QWidget* leftWidget() const { return m_leftWidget; }
    // Record button idle or active; the user cannot toggle it by clicking.
    void setRecordState(bool on);
    // Ends a running live push stream, if any.
    void stopLivePush();

    bool isPushing() const { return m_pushing; }
    QProcess* pushProcess() const { return m_pushProcess; }
    QString startReportAddress() const { return m_startReportAddress; }
    bool isStartReported() const { return m_startReported; }
    QMessageBoxEx& pushErrorBox() { return m_pushErrorBox; }

    TLButton* fileCabinetButton() const { return m_fileCabinetButton; }
    TLButton* inviteButton() const { return m_inviteButton; }
    TLButton* settingsButton() const { return m_settingsButton; }
    TLButton* minimiseButton() const { return m_minButton; }
    TLButton* maximiseButton() const { return m_maxButton; }
    TLButton* closeButton() const { return m_closeButton; }
    TLButton* layoutButton() const { return m_layoutButton; }
    TLButton* chatButton() const { return m_chatButton; }
    TLButton* spareButton() const { return m_spareButton; }
    TLButton* recordButton() const { return m_recordButton; }
    TLButton* signButton() const { return m_signButton; }
    TLButton* summaryButton() const { return m_summaryButton; }
    TLButton& unreadBadge() { return m_unreadBadge; }
    TLLabel& titleLabel() { return m_titleLabel; }
    TLLabel& boardLabel() { return m_boardLabel; }
    TLLabel* tipLabel() const { return m_tipLabel; }
    QTimer& tipTimer() { return m_tipTimer; }
    FileCabinetWidget* getFileCabinet() const { return m_fileCabinet; }
    inviteWidget* getInviteWidget() const { return m_inviteWidget; }
    LayoutWidget* getLayoutWidget() const { return m_layoutWidget; }
    SettingWidget* getSettingWidget() const { return m_settingWidget; }
    SummaryWidget* getSummaryWidget() const { return m_summaryWidget; }
    SignInCodeWidget* getSignInCodeWidget() const { return m_signInCode; }
    userlistwidget* userPicker() const { return m_userPicker; }
    // The buttons that follow the connection: enabled on connect, disabled
    // when the meeting's data is cleared.
    QList<TLButton*> captionedButtons() const;

public slots:
    void onRecordMenu(int action);
    void onBtnClickCloseWidget(bool);
    void onBtnClickMaxAndNormalWidget(bool);
    void onBtnClickMinWidget(bool);
    void onBtnClickInvite(bool);
    void onBtnClickSettingWidget(bool);
    void onBtnClickRecord(bool);
    // Asks the web server for the meeting's sign-in code and shows it under
    // the sign button.
    void onBtnClickSign(bool checked);
    void onBtnClickLayout(bool);
    void onBtnClickChar(bool);
    void onBtnClickSummary(bool);
    void onBtnClickGE(bool);
    void OnConnect(QString result, int code);
    void OnInitModule();
    void OnChairManChange(int previous, int current);
    void OnServerRecordChange(bool on, int userId, int videoId);
    void OnClearData();
    void setUnReadCount(int count);
    void showSysTip(QString tip);
    void onChangeTabName(QString name);
    void on_readoutput();
    void on_readerror();
    void on_error(QProcess::ProcessError error);
    void on_finished(int exitCode, QProcess::ExitStatus status);
    void onBtnClickFileCabinet(bool);
    void hideSysTip();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLButton* captionedButton(const char* style, const QString& caption);
    TLButton* windowButton(const char* normal, const char* hover);
    void restyleButtons();
    void connectWindow(QWidget* window);
    void layoutWindowButtons(int* x);
    int layoutRightSlot(int x);
    void layoutLeftwards(int x);
    // Opens or hides a pop-up under its button.
    void togglePopUp(QWidget* popUp, TLButton* button, int shiftLeft);
    // at moved left or right as far as needed to keep size on the screen
    // that shows button.
    static QPoint keptOnScreen(QPoint at, QSize size, const QWidget* button);
    void startLivePush(QueryLiveParamDlg* dialog);
    void endPush();
    void reportStart();
    void startRecordingFocus();
    void openUserPicker();
    void closeUserPicker();
    void onUserPicked(int userId, int videoId);
    void onSignInCodeReply(QNetworkReply* reply);
    bool windowControlAllowed(const QMouseEvent* event) const;

    bool m_pushing = false;
    QProcess* m_pushProcess = nullptr;
    bool m_startReported = false;
    QString m_startReportAddress;
    QString m_startReportData;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_windowPositionAtPress;
    TLButton* m_fileCabinetButton;
    TLButton* m_inviteButton;
    TLButton* m_settingsButton;
    TLButton* m_minButton;
    TLButton* m_maxButton;
    TLButton* m_closeButton;
    TLButton* m_layoutButton;
    TLButton* m_chatButton;
    TLButton* m_spareButton;
    TLLabel m_titleLabel;
    TLButton m_unreadBadge;
    TLButton* m_recordButton;
    TLButton* m_signButton;
    TLLabel m_boardLabel;
    TLButton* m_summaryButton;
    LayoutWidget* m_layoutWidget = nullptr;
    FileCabinetWidget* m_fileCabinet;
    SignInCodeWidget* m_signInCode;
    inviteWidget* m_inviteWidget;
    // Made when first opened: its pages read the devices whenever they are
    // shown, so nothing is missed before.
    SettingWidget* m_settingWidget = nullptr;
    userlistwidget* m_userPicker = nullptr;
    SummaryWidget* m_summaryWidget;
    QWidget* m_leftWidget = nullptr;
    QPoint m_lastMoveTarget;
    TLLabel* m_tipLabel;
    QTimer m_tipTimer;
    QMessageBoxEx m_pushErrorBox;
};
