#pragma once

#include "platform/soundport.h"

#include <functional>

// Sound for tests: records what was prepared and played, plays nothing.
class ScriptedSound : public SoundPort
{
public:
    void prepare(const QStringList &files) override { prepared << files; }
    void playToEnd(const QString &file) override
    {
        played << file;
        if (whilePlaying)
            whilePlaying(file);
    }

    QList<QStringList> prepared;
    QStringList played;
    // Runs while a sound "plays": the place to look at the game meanwhile.
    std::function<void(const QString &)> whilePlaying;
};
