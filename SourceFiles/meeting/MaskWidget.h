#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The semi-transparent cover over the meeting window that shows the state of
// the connection and offers the links to retry, to set a proxy, to reconnect
// and to join with a password.
class MaskWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MaskWidget(QWidget* parent);

    // Hides the password edit and the three link lines and shows the text.
    void showStatus(const QString& text);
    void hideOptional();
    void showRetryLine();
    void showReconnectLine();
    void askPassword();
    void relayout();

    QString statusText() const;
    QLabel* statusLabel() const { return m_status; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLabel* retryLine() const { return m_retry; }
    QLabel* reconnectLine() const { return m_reconnect; }
    QLabel* joinLink() const { return m_join; }

public slots:
    void linkClicked(QString link);
    void linkReconnectClick(QString link);
    void linkJoinClick(QString link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rejoin();

    QLabel* m_status;
    QLineEdit* m_password;
    QLabel* m_retry;
    QLabel* m_reconnect;
    QLabel* m_join;
};
