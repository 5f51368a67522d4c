#pragma once

#include "coach/kanalesson.h"

#include <QDateTime>
#include <QList>

// Where the kana lessons keep what the learner did, so that a lesson goes on
// where it stopped: every attempt, and how many kana are taken in.
struct PracticeAttempt
{
    quint8 kana = 0;
    KanaAttempt attempt;
    QDateTime at;
};

struct StoredPractice
{
    int learnedCount = FIRST_LESSON_SIZE;
    // The last attempts of each kana, oldest first (at most LESSON_WINDOW each).
    QList<PracticeAttempt> attempts;
};

class PracticeStore
{
public:
    virtual ~PracticeStore() = default;
    virtual StoredPractice loadPractice() = 0;
    virtual void keepAttempt(const PracticeAttempt &attempt) = 0;
    virtual void keepLearnedCount(int count) = 0;
};
