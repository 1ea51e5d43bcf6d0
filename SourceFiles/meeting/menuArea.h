#pragma once

#include <QWidget>

// The side panel: attendee list, chat, documents and moderator panel.
class menuArea : public QWidget
{
    Q_OBJECT

public:
    explicit menuArea(QWidget* parent);
};
