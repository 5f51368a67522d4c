#pragma once

#include "platform/dialogs.h"
#include "platform/soundport.h"

// Ports that answer at once and play nothing, for the benchmarks: what they
// time is the game, not a player or a sound card.
class SilentDialogs : public Dialogs
{
public:
    Answer messageBox(const QString &, const QString &, Buttons) override { return Answer::Ok; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &) override { return {}; }
};

class SilentSound : public SoundPort
{
public:
    void prepare(const QStringList &) override {}
    void playToEnd(const QString &) override {}
};
