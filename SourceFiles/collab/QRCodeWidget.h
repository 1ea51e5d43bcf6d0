#pragma once

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

// The small window that shows the remote-control page's address as a QR
// code, one local address at a time; a click on the code shows the next.
// Showing a code is what opens the remote control on those addresses: until
// then nothing listens. It hides itself when another window becomes active.
class QRCodeWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCodeSize = 180;

    QRCodeWidget();

    // The code shows centred over anchor (the panel that opens it) and stays
    // above anchor's window.
    void setAnchor(QWidget* anchor);
    void showAddresses(const QStringList& addresses);
    void showNextAddress();

    // The text of the code shown last; empty before the first and while the
    // remote control cannot listen on the address (a message shows instead).
    QString currentText() const { return m_text; }
    const QLabel& codeLabel() const { return m_code; }
    const QLabel& tipLabel() const { return m_tip; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent(bool alwaysTip);
    void placeOverAnchor();

    QLabel m_code;
    QLabel m_tip;
    QVBoxLayout m_layout;
    QStringList m_addresses;
    int m_index = 0;
    QString m_text;
    QPointer<QWidget> m_anchor;
};
