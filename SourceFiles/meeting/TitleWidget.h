#pragma once

#include <QWidget>

class QNetworkReply;
class SignInCodeWidget;
class TLButton;

// The title bar of the meeting window.
class TitleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TitleWidget(QWidget* parent);
    ~TitleWidget() override;

    // Passes the refresh of the camera list on to the settings dialog.
    void updateSettingWidget();
    // Ends a running live push stream, if any.
    void stopLiveStream();

    SignInCodeWidget* getSignInCodeWidget() const { return m_signInCode; }

public slots:
    void onBtnClickFileCabinet(bool show);
    // Asks the web server for the meeting's sign-in code and shows it under
    // the sign button.
    void onBtnClickSign(bool checked);

private:
    void onSignInCodeReply(QNetworkReply* reply);

    // Hidden: the sign-in code is reached from the web side.
    TLButton* m_signButton;
    SignInCodeWidget* m_signInCode;
};
