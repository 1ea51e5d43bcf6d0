#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>

#include <memory>

#include "FullScreenModel.h"

class ClientProcess;

// Takes a meeting client on the X display through the model's steps as a
// user does, with the pointer and the keys of the X server (xdotool), and
// checks after each step what the X server shows against what the model
// expects: the client's shown windows, where the full screens and the
// window are, the board's bars, the "››" buttons, the video pictures and
// Qt's X errors. Every check names what it found; an empty text is a pass.
class FullScreenDriver
{
public:
    // webPage: the address a web share shows; row: the sequence's name, for
    // screenshots.
    FullScreenDriver(ClientProcess& client, const QString& webPage, const QString& row = QString());

    // Back to the plain window in layout, at the reset place, checked.
    QString reset(int layout);
    // Takes the steps one by one from the reset state; every failure names
    // its step.
    QString run(int layout, const QVector<FullScreenModel::Step>& steps);

private:
    struct Scene
    {
        QJsonObject json;
        bool valid() const { return !json.isEmpty(); }
        // A place [WINDOW, X, Y, W, H] as a rectangle on the screen.
        QRect onScreen(const QJsonValue& place) const;
        QRect control(const char* name) const;
    };

    Scene scene();
    QString take(FullScreenModel::Step step, const FullScreenModel::State& before);
    QString check(const FullScreenModel::State& state);
    QString checkWindows(const FullScreenModel::State& state, const Scene& now);
    QString checkPlaces(const FullScreenModel::State& state, const Scene& now);
    QString checkBars(const FullScreenModel::State& state, const Scene& now);
    QString checkOverflow(const Scene& now);
    QString checkPictures(const FullScreenModel::State& state, const Scene& now);
    void takeScreenshot(int number, FullScreenModel::Step step) const;

    // Pointer and keys through the X server.
    QString clickControl(const char* name, int button = 1, int repeat = 1);
    QString clickAt(const QPoint& at, int button = 1, int repeat = 1);
    QString hoverBarAndClick(const char* role, const char* control);
    QString chooseFromPopUp(const char* opener, const char* entry);
    QRect waitForControl(const char* name);
    QRect placeOfRole(const QString& role, const Scene& now);

    ClientProcess& m_client;
    QString m_webPage;
    QString m_row;
    QRect m_screen;
    // Where the window stands when it is not full screen.
    QRect m_normalPlace;
    bool m_normalMaximised = false;
    int m_xErrors = 0;
    QString m_lastWindows;
};
