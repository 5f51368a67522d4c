/*
 * Connects lambdas to the signals, each formatting its arguments into one debug line. The
 * connections have no receiver object, so they last as long as the GameEvents instance, and a
 * second call on it would write every line twice.
 */
#include "game/gamelog.h"

#include "game/gameevents.h"

// While debug output is off, qCDebug does not even evaluate its arguments.
Q_LOGGING_CATEGORY(lcGame, "kestrava.game", QtWarningMsg)

void logGameEvents(GameEvents &events)
{
    QObject::connect(&events, &GameEvents::courseSetUp, [](int course, int level) {
        qCDebug(lcGame, "set up course %d level %d", course, level);
    });
    QObject::connect(&events, &GameEvents::gameStarted, [](int course, int level, int interval) {
        qCDebug(lcGame, "game started course %d level %d interval %d", course, level, interval);
    });
    QObject::connect(&events, &GameEvents::characterFell, [](int byte, int column) {
        // The quint8 cast keeps this to two digits: -79 prints as B1, not FFFFFFB1.
        qCDebug(lcGame, "character %02X column %d", unsigned(quint8(byte)), column);
    });
    // An ignored space bar appears as key 0, the code judgeKey returns for it.
    QObject::connect(&events, &GameEvents::keyJudged, [](int code, int, KeyVerdict verdict) {
        qCDebug(lcGame, "key %d judged %s", code, verdictName(verdict));
    });
    QObject::connect(&events, &GameEvents::characterLanded,
                     [](int tick) { qCDebug(lcGame, "landed on tick %d", tick); });
    QObject::connect(&events, &GameEvents::soundSwitched,
                     [](bool on) { qCDebug(lcGame, "sound %s", on ? "on" : "off"); });
    QObject::connect(&events, &GameEvents::soundPlayed, [](const QString &fileName) {
        qCDebug(lcGame).noquote() << "play" << fileName;
    });
    QObject::connect(&events, &GameEvents::gameEnded, [](int score, int misses, GameEnd) {
        qCDebug(lcGame, "game over score %d misses %d", score, misses);
    });
}
