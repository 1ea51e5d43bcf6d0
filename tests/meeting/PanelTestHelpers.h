#pragma once

// Small helpers for the tests of the side panel and the panels around it.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

#include "gui/BubbleWidget.h"

// A left press, where the program's buttons and rows react.
inline void press(QWidget* widget)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPoint(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The shared tip bubble's text while it shows, else empty.
inline QString shownTip()
{
    BubbleWidget* bubble = BubbleWidget::instance();
    return bubble->isVisible() ? bubble->label().text() : QString();
}

inline void hideTip()
{
    BubbleWidget::instance()->hide();
}

// Answers the next file dialog once it is open; a dialog that never opens
// leaves opened() false.
class FileDialogAnswer
{
public:
    // Chooses these files of folder (no files: cancels).
    FileDialogAnswer(const QString& folder, const QStringList& files)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this, folder, files] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            m_opened = true;
            m_caption = dialog->windowTitle();
            m_proposed = dialog->selectedFiles().value(0);
            if (files.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(folder);
            QStringList quoted;
            for (const QString& file : files)
                quoted << QLatin1Char('"') + file + QLatin1Char('"');
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(files.size() == 1 ? files.first() : quoted.join(QLatin1Char(' ')));
            static_cast<QDialog*>(dialog)->accept();
        });
        m_poll.start();
    }

    bool opened() const { return m_opened; }
    QString caption() const { return m_caption; }
    // The file the dialog proposed when it opened.
    QString proposed() const { return m_proposed; }

private:
    QTimer m_poll;
    bool m_opened = false;
    QString m_caption;
    QString m_proposed;
};
