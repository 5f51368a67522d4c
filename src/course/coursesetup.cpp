// The course set-ups of the main window: one routine, three named entries.

#include "app/controls/clicklabel.h"
#include "app/frmmain.h"
#include "course/levels.h"

#include <QAction>

// The unchecked dereference holds because kCourses has an entry for each of these three
// identifiers.
void frmMain::CourseSetUpA() { courseSetUp(*courseInfo(COURSE_A)); }
void frmMain::CourseSetUpK() { courseSetUp(*courseInfo(COURSE_K)); }
void frmMain::CourseSetUpT() { courseSetUp(*courseInfo(COURSE_T)); }

void frmMain::mnuCourseA_Click() { CourseSetUpA(); }
void frmMain::mnuCourseK_Click() { CourseSetUpK(); }
void frmMain::mnuCourseT_Click() { CourseSetUpT(); }

void frmMain::lblCourse_Click()
{
    switch (nextCourse(currentCourse)) {
    case COURSE_A: CourseSetUpA(); break;
    case COURSE_K: CourseSetUpK(); break;
    case COURSE_T: CourseSetUpT(); break;
    // nextCourse gives 0 when currentCourse is not in the table, and the click then changes
    // nothing.
    default: break;
    }
}

// Switches the course and keeps the level; the running score and misses start again from 0.
void frmMain::courseSetUp(const CourseInfo &course)
{
    mnuCourseA->setChecked(course.id == COURSE_A);
    mnuCourseK->setChecked(course.id == COURSE_K);
    mnuCourseT->setChecked(course.id == COURSE_T);

    currentCourse = course.id;
    lblCourse->setText(QString::fromUtf8(course.name));

    // courseChars is filled from index 1: for COURSE_A, entry 1 gets 65 - 1 + 1 = 65 and entry 26
    // gets 90.
    courseCharCount = course.count;
    courseFirstCode = course.firstCode;
    courseLastCode = course.lastCode;
    // Rebuilt every time; elements past the count keep an earlier course's characters.
    for (int i = 1; i <= course.count; ++i)
        courseChars[i] = QByteArray(1, static_cast<char>(course.firstCode - 1 + i));

    // Needs currentCourse already updated, since the slot is picked by it; without a slot, the
    // previous best score and file name stay.
    if (const CourseLevelSlot *slot = slotFor(currentCourse, currentLevel)) {
        bestScore = this->*slot->bestScore;
        hsFileName = this->*slot->fileName;
    }

    missCount = 0;
    score = 0;
    showCounters();
    LoadHighScoreTable();
    // Emitted last, after the course, counters and table have been dealt with.
    emit events.courseSetUp(int(currentCourse), int(currentLevel));
}
