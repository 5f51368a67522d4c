/*
 * Looks courses up by scanning kCourses, so the order of that table is also the order of the
 * clicks.
 */
#include "course/courses.h"

const CourseInfo *courseInfo(qint16 course)
{
    for (const CourseInfo &info : kCourses)
        if (info.id == course)
            return &info;
    return nullptr;
}

qint16 nextCourse(qint16 course)
{
    for (std::size_t i = 0; i < kCourses.size(); ++i)
        if (kCourses[i].id == course)
            return kCourses[(i + 1) % kCourses.size()].id;
    return 0;
}
