/*
 * Checks how browser options are stored, defaulted, shared between document types and edited
 * through the options sheet. A BrowserOptions value starts from the defaults, and a read lays the
 * store's usable values over it. The sheet works on a model filled from the options, and edits
 * reach them only when the model is applied. An in-memory store stands in for the real one.
 */
#include <gtest/gtest.h>

#include "docbrowser/browser_options.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/options_sheet_model.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

class BrowserOptionsTest : public BrowserTest {};

TEST_F(BrowserOptionsTest, StoreRoundTripInTheStoredSections) {
  // The fields are moved away from their defaults, wordSel from 1 to 0 for instance, so a value
  // lost on the way shows up when the two sets are compared.
  BrowserOptions o = DefaultBrowserOptions();
  o.wordSel = 0;
  o.units = 3;
  o.maximized = 1;
  o.frameRect = {10, 20, 810, 620};
  o.pageMargins = {1000, 1100, 1200, 1300};
  o.docTypes[kOptText].primary = {{kToolBarId, true}, {kFormatBarId, false}};
  o.docTypes[kOptRtf].wrap = kWrapToRuler;
  MemorySettingsStore store;
  WriteRegistryOptions(store, o);
  int v = 0;
  EXPECT_TRUE(store.ReadInt("Options", "Units", v));
  EXPECT_EQ(v, 3);
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(store.ReadBytes("Options", "PageMargin", bytes));
  // Four 32-bit margins make 16 bytes, low byte first: 1000 is 0x3E8, so the first byte is 0xE8.
  EXPECT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes[0], 1000 & 0xFF);
  EXPECT_TRUE(store.ReadInt("IP", "Wrap", v));

  BrowserOptions back = DefaultBrowserOptions();
  // The last two arguments are the screen's size. The stored rectangle lies inside 1024 by 768, so
  // it returns unclipped and full equality can hold.
  ReadRegistryOptions(store, back, 1024, 768);
  EXPECT_EQ(back, o);
}

TEST_F(BrowserOptionsTest, DefaultsAndDiscardedRectangles) {
  MemorySettingsStore empty;
  BrowserOptions o = DefaultBrowserOptions();
  ReadRegistryOptions(empty, o, 1024, 768);
  EXPECT_EQ(o.wordSel, 1);
  EXPECT_EQ(o.units, DefaultUnitsForLocale());
  EXPECT_TRUE(o.frameRect.Empty());
  EXPECT_EQ(o.pageMargins, (Rect32{1800, 1440, 1800, 1440}));
  EXPECT_EQ(o.docTypes[kOptText].wrap, kWrapNone);
  EXPECT_EQ(o.docTypes[kOptRtf].wrap, kWrapToWindow);
  EXPECT_EQ(o.docTypes[kOptWord6].wrap, kWrapToRuler);

  EXPECT_TRUE(ClampFrameRect({5000, 5000, 5100, 5100}, 1024, 768).Empty());
  EXPECT_TRUE(ClampFrameRect({1020, 0, 1400, 500}, 1024, 768).Empty());  // 4 pixels on screen
  // A partly visible rectangle is cut to the screen: left goes from -50 to 0 and bottom from 900
  // to 768.
  EXPECT_EQ(ClampFrameRect({-50, 10, 500, 900}, 1024, 768), (Rect32{0, 10, 500, 768}));

  MemorySettingsStore damaged;
  // Three bytes can't fill a rectangle of four 32-bit values. This entry, the odd-sized layout and
  // the unknown unit must each fall back without spoiling the rest.
  damaged.WriteBytes("Options", "FrameRect", {1, 2, 3});
  damaged.WriteBytes("Text", "Layout2", {9, 9, 9, 9, 9});
  damaged.WriteInt("Options", "Units", 17);
  BrowserOptions d = DefaultBrowserOptions();
  ReadRegistryOptions(damaged, d, 1024, 768);
  EXPECT_TRUE(d.frameRect.Empty());
  EXPECT_TRUE(d.docTypes[kOptText].primary.empty());
  EXPECT_EQ(d.units, DefaultUnitsForLocale());
}

TEST_F(BrowserOptionsTest, TypesShareTheirOptionSets) {
  BrowserOptions o = DefaultBrowserOptions();
  // Addresses are compared, not values: both types must use one set, so a change made through
  // either is seen by the other.
  EXPECT_EQ(&DocTypeOptionsFor(o, kDocTypeWord6Original), &DocTypeOptionsFor(o, kDocTypeWord6));
  EXPECT_EQ(&DocTypeOptionsFor(o, kDocTypeOemText), &DocTypeOptionsFor(o, kDocTypeText));
  EXPECT_EQ(&DocTypeOptionsFor(o, kDocTypeProgram), &o.docTypes[kOptFallback]);
  EXPECT_EQ(&BarLayoutFor(o, kDocTypeRtf, false), &o.docTypes[kOptRtf].auxiliary);
}

TEST_F(BrowserOptionsTest, OptionsSheetEditsLayoutsAndWrap) {
  BrowserOptions o = DefaultBrowserOptions();
  o.docTypes[kOptText].primary = {{kToolBarId, true}, {kFormatBarId, false}, {kStatusBarId, true}};
  OptionsSheetModel m = OptionsSheetFrom(o);
  EXPECT_TRUE(m.pages[kPageText].toolbar);
  EXPECT_FALSE(m.pages[kPageText].formatBar);
  EXPECT_FALSE(m.pages[kPageText].ruler);  // not in a layout that has entries
  EXPECT_TRUE(m.pages[kPageRichText].formatBar);  // empty layout: all marked
  EXPECT_FALSE(m.pages[kPageEmbedded].statusBarShown);
  EXPECT_EQ(m.pages[kPageRichText].wrap, kWrapToWindow);

  m.units = 2;
  m.wordSel = false;
  m.pages[kPageText].toolbar = false;
  // The ruler has no entry in this layout. Applying false must not add one, so the result still
  // has three entries.
  m.pages[kPageText].ruler = false;
  m.pages[kPageWrite].wrap = kWrapNone;
  ApplyOptionsSheet(m, o);
  EXPECT_EQ(o.units, 2);
  EXPECT_EQ(o.wordSel, 0);
  EXPECT_EQ(o.docTypes[kOptText].primary,
            (BarLayout{{kToolBarId, false}, {kFormatBarId, false}, {kStatusBarId, true}}));
  EXPECT_EQ(o.docTypes[kOptWrite].wrap, kWrapNone);

  EXPECT_EQ(StartPageFor(kDocTypeText), kPageText);
  EXPECT_EQ(StartPageFor(kDocTypeRtf), kPageRichText);
  EXPECT_EQ(StartPageFor(kDocTypeWord6), kPageWord6);
  EXPECT_EQ(StartPageFor(kDocTypeWrite), kPageWrite);
}

}  // namespace
}  // namespace qv::docbrowser
