// What the readers of the older schematic files ask of the layers above the
// model: once a file of a version below 7.00 has been read, the shell places
// the junction dots again by its own rules (Tools > Redo Connections, when
// its automatic junction mode is on); and a version 1 text object is
// measured in the editor's font, which only the drawing layers know.
//
// The readers call the free functions; they go to the installed listener.
// Before any is installed, and in tests that install none, nothing happens
// and no text is measured.
#pragma once

struct TextRecord;

class OlderFileListener {
 public:
  virtual ~OlderFileListener() = default;
  // Every page of the file has been read and the current page is loaded.
  virtual void OlderFileRead() {}
  // The width and height of a text object as drawn; false when it cannot
  // be measured (the object keeps its extent).
  virtual bool MeasureText(const TextRecord& text, int* width, int* height) {
    return (void)text, (void)width, (void)height, false;
  }
};

// Installs listener (not owned); null restores the silent default. Returns
// the previous one (null for the default).
OlderFileListener* SetOlderFileListener(OlderFileListener* listener);

void NotifyOlderFileRead();
bool MeasureOlderText(const TextRecord& text, int* width, int* height);
