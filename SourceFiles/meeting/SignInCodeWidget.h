#pragma once

#include "gui/AnomalyWidget.h"

#include <QLabel>
#include <QVBoxLayout>

class QNetworkReply;

// The pop-up under the title bar's sign button that shows the meeting's
// sign-in QR code, or says that the meeting has none. It hides itself when
// another window becomes active.
class SignInCodeWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    static constexpr int kPictureSize = 230;

    explicit SignInCodeWidget(QWidget* parent);

    // Fetches the code's picture from the address and shows the panel once
    // it has arrived; without a code shows the no-code text at once.
    void showSignInCode(bool hasCode, const QString& address);

    const QLabel& codeLabel() const { return m_label; }

protected:
    bool event(QEvent* event) override;

private:
    void onPicture(QNetworkReply* reply);

    QLabel m_label;
    QVBoxLayout m_layout;
};
