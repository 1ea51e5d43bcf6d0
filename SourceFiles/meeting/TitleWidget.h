#pragma once

#include <QWidget>

class QNetworkReply;
class SignInCodeWidget;
class SummaryWidget;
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
    // The strip the main window lends the bar's left end (or none).
    void setLeftWidget(QWidget* widget);
    QWidget* leftWidget() const { return m_leftWidget; }

    SignInCodeWidget* getSignInCodeWidget() const { return m_signInCode; }
    SummaryWidget* getSummaryWidget() const { return m_summary; }
    TLButton* summaryButton() const { return m_summaryButton; }

public slots:
    void onBtnClickFileCabinet(bool show);
    // Asks the web server for the meeting's sign-in code and shows it under
    // the sign button.
    void onBtnClickSign(bool checked);
    void onBtnClickSummary(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onSignInCodeReply(QNetworkReply* reply);

    QWidget* m_leftWidget = nullptr;
    // Hidden: the sign-in code is reached from the web side.
    TLButton* m_signButton;
    SignInCodeWidget* m_signInCode;
    TLButton* m_summaryButton;
    // One summary for the whole meeting, so its edit lock and confirmation
    // survive closing the dialog.
    SummaryWidget* m_summary;
};
