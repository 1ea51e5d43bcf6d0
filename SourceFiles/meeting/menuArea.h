#pragma once

#include <QWidget>

class moderatorCtlWidget;

// The side panel: attendee list, chat, documents and moderator panel.
class menuArea : public QWidget
{
    Q_OBJECT

public:
    explicit menuArea(QWidget* parent);

    // The moderator panel, created hidden on first use.
    moderatorCtlWidget* getModeratorCtlWidget();

private:
    moderatorCtlWidget* m_moderatorCtl = nullptr;
};
