#pragma once

#include <QMap>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <random>

#include "XServerQueries.h"

class ClientProcess;

// A seeded random walk over the windows of several meeting clients on one X
// display, made as a user makes it: clicks, right clicks, double clicks,
// drags, pointer moves and Esc through the X server (xdotool), and a window
// brought forward now and then. Each step is drawn from what is visible:
// the clients' lists of what can be clicked (their widget trees), kept where
// the X server shows that window on top. After each step, once the clients
// are still, it checks what the X server and the clients say: every client
// runs and answers, no window of ours has Qt's default size 640x480 or lies
// outside the screen, the main windows' title bars are on the screen, and no
// client reported an X error. The same seed takes the same steps as long as
// the clients answer the same.
class RandomWalk
{
public:
    struct Participant
    {
        QString name;
        ClientProcess* client;
    };

    // Checks the clients as they are before the first step.
    RandomWalk(quint32 seed, const QVector<Participant>& participants, bool windowManager);

    // Takes these steps (lines of steps()) instead of drawing them.
    void replay(const QStringList& steps);
    // One step and the checks after it; false when one failed that had not
    // failed before.
    bool step();
    // What broke, each the first time: "after step N: WHAT".
    QStringList failures() const { return m_failures; }
    // A client is gone: no step can be taken any more.
    bool stopped() const { return m_stopped; }
    // The steps taken so far, one line each, numbered: "N. ACTION | AIM".
    QStringList steps() const { return m_steps; }

private:
    struct Target
    {
        int participant = 0;
        QString kind;
        xcb_window_t window = 0;
        QRect place; // in the root's pixels
        QString what;
    };
    // What the clients and the X server showed at one moment.
    struct Scene
    {
        QVector<XServerQueries::TopLevel> windows;
        QVector<Target> targets; // what can be clicked and is on top there
        QMap<xcb_window_t, QString> windowNames; // the windows the clients show
        QSet<xcb_window_t> blocked;              // by a modal dialog or a pop-up
        QVector<QRect> avoided;                  // what the walk must not click
        QString text; // all of it, to tell when it stops changing
        bool complete = true; // every client answered
    };

    Scene look();
    void settle();
    bool listTargets(int participant, Scene& scene) const;
    void readListing(int participant, const QString& line, Scene& scene) const;
    void addUnlistedWindows(Scene& scene) const;
    bool avoided(const Scene& scene, const QPoint& at) const;
    int owner(const XServerQueries::TopLevel& window) const;
    const XServerQueries::TopLevel* windowAt(const Scene& scene, const QPoint& at) const;
    const XServerQueries::TopLevel* topLevelOf(const Scene& scene, xcb_window_t window) const;
    QString nameOf(const Scene& scene, const XServerQueries::TopLevel& window) const;

    QString choose(const Scene& scene);
    QString bringForward();
    QPoint pointIn(const Target& target, const Scene& scene);
    QPoint dragEnd(const Target& target, const Scene& scene, const QPoint& from);
    bool perform(const QString& action);
    bool drag(const QPoint& from, const QPoint& to);
    bool raise(const QString& name);

    bool record(const QStringList& broken);
    QStringList check(const Scene& scene);
    QString checkClient(int participant);
    QStringList checkWindows(const Scene& scene) const;
    QStringList checkCovered(const Scene& scene) const;
    bool onScreen(const Scene& scene, const XServerQueries::TopLevel& window) const;
    QString checkTitleBar(int participant, const Scene& scene);

    int pick(int count) { return count > 0 ? int(m_random() % quint32(count)) : 0; }

    std::mt19937 m_random;
    QVector<Participant> m_participants;
    QVector<int> m_xErrors;
    bool m_windowManager;
    QRect m_screen;
    Scene m_scene;
    QStringList m_script;
    QStringList m_steps;
    QStringList m_failures;
    QSet<QString> m_known; // failures with their numbers left out
    bool m_stopped = false;
    int m_pings = 0;
};
