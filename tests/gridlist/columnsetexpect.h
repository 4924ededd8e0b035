/*
 * Compares the number of definitions first, so that each index in the loop is valid for both sets.
 * A differing count ends this helper but not the calling test. Fields that differ are all
 * reported, with their index.
 */
#pragma once
// Comparing two column sets definition by definition, for the column tests.

#include "gridlist/gridcolumnset.h"

#include <gtest/gtest.h>

inline void ExpectSameDefs(const CGridColumnSet& expected, const CGridColumnSet& actual)
{
    ASSERT_EQ(expected.GetDefCount(), actual.GetDefCount());
    // Stands for a text that is not set, so that a missing text and an empty one do not compare as
    // equal.
    const QString absent = QStringLiteral("<absent>");
    for (int i = 0; i < expected.GetDefCount(); ++i) {
        SCOPED_TRACE(i);
        const GRIDCOLUMNDEF& e = expected.GetDef(i);
        const GRIDCOLUMNDEF& a = actual.GetDef(i);
        EXPECT_EQ(e.nId, a.nId);
        EXPECT_EQ(e.nAlign, a.nAlign);
        EXPECT_EQ(e.nWidth, a.nWidth);
        EXPECT_EQ(e.nImage, a.nImage);
        EXPECT_EQ(e.dwData, a.dwData);
        EXPECT_EQ(e.pszText.value_or(absent).toStdString(), a.pszText.value_or(absent).toStdString());
        EXPECT_EQ(e.pszTextDt.value_or(absent).toStdString(), a.pszTextDt.value_or(absent).toStdString());
        EXPECT_EQ(e.pszDescr.value_or(absent).toStdString(), a.pszDescr.value_or(absent).toStdString());
    }
}
