// The toolkit's file dialog that File > Open shows: with a hierarchy
// schematic (.hsc) current it starts on the filter of .hsc files, not on
// none at all (the toolkit drops a filter that hides the starting file).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <string>


#include "schematic/model/schematic_state.h"
#include "schematic/model/ui/schematic_file_dialogs.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/common/temp_folder.h"
#include "tests/support/gui_test_support.h"

namespace {

template <typename F>
F Toolkit(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Reads the toolkit's file chooser once it is up (the name of the filter it
// shows, "" for none), then cancels it as its Cancel button does. The
// chooser runs the toolkit's own modal loop, so the reading runs as a
// source of the toolkit's main loop.
struct ReadFileDialog {
  bool seen = false;
  std::string filter;
  int ticks = 0;

  struct List {
    void* data;
    List* next;
    List* prev;
  };
  static int Tick(void* data) {
    auto* self = static_cast<ReadFileDialog*>(data);
    static const auto toplevels = Toolkit<List* (*)()>("gtk_window_list_toplevels");
    static const auto chooserType = Toolkit<unsigned long (*)()>("gtk_file_chooser_get_type");
    static const auto isA = Toolkit<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto visible = Toolkit<int (*)(void*)>("gtk_widget_get_visible");
    static const auto getFilter = Toolkit<void* (*)(void*)>("gtk_file_chooser_get_filter");
    static const auto filterName = Toolkit<const char* (*)(void*)>("gtk_file_filter_get_name");
    static const auto respond = Toolkit<void (*)(void*, int)>("gtk_dialog_response");
    static const auto freeList = Toolkit<void (*)(List*)>("g_list_free");
    if (!toplevels || !chooserType || !isA || !visible || !getFilter || !filterName || !respond) return 0;
    List* windows = toplevels();
    void* chooser = nullptr;
    for (List* w = windows; w; w = w->next)
      if (isA(w->data, chooserType()) && visible(w->data)) chooser = w->data;
    if (freeList) freeList(windows);
    if (!chooser) return 1;
    if (++self->ticks < 10) return 1;  // the chooser settles on its filter after it shows
    void* shown = getFilter(chooser);
    const char* name = shown ? filterName(shown) : nullptr;
    self->filter = name ? name : "";
    self->seen = true;
    respond(chooser, -6);  // GTK_RESPONSE_CANCEL
    return 0;
  }
  void Start() {
    if (auto add = Toolkit<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add"))
      add(50, &ReadFileDialog::Tick, this);
  }
};

TEST(SchematicFileDialogsWindow, OpenWithAHierarchySchematicCurrentShowsItsFilter) {
  ScopedSchematicState state;
  qvtest::TempFolder folder;
  folder.Write("plain.sch", "x");
  for (const char* current : {"block.hsc", "plain.sch"}) {
    SCOPED_TRACE(current);
    const std::string path = folder.Write(current, "x");
    std::snprintf(Doc().gSchematicPath, sizeof Doc().gSchematicPath, "%s", path.c_str());
    InstallSchematicFileDialogs();
    ReadFileDialog reader;
    reader.Start();
    OpenSchematicDialog(nullptr);
    ASSERT_TRUE(reader.seen);
    EXPECT_EQ(reader.filter, std::string(current) == "block.hsc" ? "Hierarchical schematic files(*.hsc)"
                                                                 : "Schematic files(*.sch)");
  }
}

}  // namespace
