#pragma once

#include "gui/GeneralDialog.h"

#include <QPair>
#include <QString>

class audioplayer;

// The window of the shared audio player: one per process, made on first use,
// always on top, titled with the file it plays.
class audioDialog : public GeneralDialog
{
    Q_OBJECT

public:
    // The one dialog; the caller shows it.
    static audioDialog* instance();

    void play(const QPair<QString, QString>& document);
    audioplayer* player() const { return m_player; }

public slots:
    void closeClicked(bool checked = false);

private:
    explicit audioDialog(QWidget* mainWindow);

    audioplayer* m_player;
};
