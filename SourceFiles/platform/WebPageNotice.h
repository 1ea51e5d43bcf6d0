#pragma once

#include "platform/WebPageView.h"

class QLabel;

// Stands in for the web engine when its library is missing or broken: it
// tells the user that pages cannot be shown, and every load fails at once.
class WebPageNotice : public WebPageView
{
    Q_OBJECT

public:
    explicit WebPageNotice(QWidget* parent);

    QString text() const;

    void load(const QUrl& url) override;
    void back() override {}
    void forward() override {}
    void reload() override;
    void clear() override {}
    QUrl url() const override { return QUrl(); }

    void setSilent(bool) override {}
    void setNavigationHook(NavigationHook) override {}
    void setWindowHook(WindowHook) override {}

    QUrl origin() const override { return QUrl(); }
    void addScriptObject(const QString&, QObject*) override {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fail();

    QLabel* m_label;
};
