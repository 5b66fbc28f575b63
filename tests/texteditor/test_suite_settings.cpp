/*
 * Checks how the editor takes its engine and tool programs from the suite's INI file and how it
 * records the last project there. Both directions go through the global gEditorState: reading
 * fills it from the file named by configPath, and WriteJobStatus uses its mode, engine and circuit
 * to decide what to write. The tests therefore set the state first, make the call, then look at
 * the state or read the file back.
 */
#include "texteditor/suite_settings.h"

#include "common/ini_file.h"
#include "tests/texteditor/editor_fixture.h"

namespace {

using namespace qv::texteditor;

class SuiteSettings : public qvtest::EditorFixture {
 protected:
  void ReadWith(const std::string& quorvaneSection) {
    // ReadEditorSettings is given no path, so configPath must name the new file before the call.
    gEditorState.configPath = temp_.Write("QUORVANE.INI", "[Quorvane]\r\n" + quorvaneSection);
    ReadEditorSettings();
  }
};

TEST_F(SuiteSettings, DefaultsWithoutKeys) {
  ReadWith("");
  EXPECT_EQ(gEditorState.engineOption, kEngineSuite);
  EXPECT_EQ(gEditorState.engineProgram, "qvim32d.exe");
  EXPECT_EQ(gEditorState.viewerCommand, "mirvo32d.exe");
  EXPECT_EQ(gEditorState.fileBrowserCommand, "falbrune.exe");
  EXPECT_EQ(gEditorState.calculatorCommand, "CALC");
  EXPECT_EQ(gEditorState.flatNetlistProgram, "");
  EXPECT_EQ(gEditorState.xspiceAvailable, 0);
  EXPECT_EQ(gEditorState.ltspiceAvailable, 0);
}

TEST_F(SuiteSettings, EngineChoiceFallsBackWhenTheEngineIsMissing) {
  struct Case {
    const char* keys;
    int option;
    const char* program;
    int xspice, ltspice, batch;
  };
  // An engine is taken only if it is available, otherwise option 0 comes back. SimulatorOption=1
  // alone gives 0; XSpiceOption=1 or an XSPICECommand makes it stay 1, but XSpiceOption=0
  // overrules the command. Engines 2 and 3 need their own command keys, and 9 names no engine.
  const Case cases[] = {
      {"SimulatorOption=1\r\n", 0, "qvim32d.exe", 0, 0, 0},
      {"SimulatorOption=1\r\nXSpiceOption=1\r\n", 1, "qvxwin32.exe", 1, 0, 0},
      {"SimulatorOption=1\r\nXSPICECommand=/opt/x/qvx\r\n", 1, "/opt/x/qvx", 1, 0, 0},
      {"SimulatorOption=1\r\nXSPICECommand=/opt/x/qvx\r\nXSpiceOption=0\r\n", 0, "qvim32d.exe", 0, 0, 0},
      // The LTspice program alone: its switches come with the menu command.
      {"SimulatorOption=2\r\nLTspiceCommand=/opt/lt/scad3\r\nLTspiceCommandMode=BATCH\r\n", 2, "/opt/lt/scad3", 0, 1,
       1},
      {"SimulatorOption=2\r\n", 0, "qvim32d.exe", 0, 0, 0},
      {"SimulatorOption=3\r\n", 0, "qvim32d.exe", 0, 0, 0},
      {"SimulatorOption=3\r\nSimulationCommand=myspice -b\r\n", 3, "myspice -b", 0, 0, 0},
      {"SimulatorOption=9\r\n", 0, "qvim32d.exe", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The rows share one global state; the reset comes before ReadWith because that sets
    // configPath in it.
    ResetEditorState();
    ReadWith(c.keys);
    EXPECT_EQ(gEditorState.engineOption, c.option) << c.keys;
    EXPECT_EQ(gEditorState.engineProgram, c.program) << c.keys;
    EXPECT_EQ(gEditorState.xspiceAvailable, c.xspice) << c.keys;
    EXPECT_EQ(gEditorState.ltspiceAvailable, c.ltspice) << c.keys;
    EXPECT_EQ(gEditorState.ltspiceBatchMode, c.batch) << c.keys;
  }
}

TEST_F(SuiteSettings, MenuEngineProgramsCarryTheirSwitches) {
  ReadWith("LTspiceCommand=C:\\Program Files\\LTC\\scad3.exe\r\nLTspiceCommandMode=batch\r\nSimulationCommand=sp\r\n");
  // The program path holds a blank, so it is quoted and the switches follow outside the quotes.
  // `-b` stands for batch mode, whose key value is accepted in lower case too.
  EXPECT_EQ(EngineProgramForMenu(kEngineLtspice), "\"C:\\Program Files\\LTC\\scad3.exe\" -ascii -b");
  gEditorState.ltspiceBatchMode = 0;
  EXPECT_EQ(EngineProgramForMenu(kEngineLtspice), "\"C:\\Program Files\\LTC\\scad3.exe\" -ascii");
  EXPECT_EQ(EngineProgramForMenu(kEngineOther), "sp");
  EXPECT_EQ(EngineProgramForMenu(kEngineSuite), "qvim32d.exe");
}

TEST_F(SuiteSettings, ClosingACircuitWritesTheLastProject) {
  gEditorState.suiteMode = 1;
  gEditorState.engineOption = kEngineXspice;
  // The key already in the file must still be there after the write.
  gEditorState.configPath = temp_.Write("QUORVANE.INI", "[Quorvane]\r\nPostProcessorCommand=mirvo32d.exe\r\n");
  const std::string circuit = UseCircuit("proj/Amp.CIR");
  WriteJobStatus(circuit, "Amplifier test bench");
  const std::string& ini = gEditorState.configPath;
  EXPECT_EQ(qv::GetProfileString(ini, "JobStatus", "WorkType", ""), "1");
  EXPECT_EQ(qv::GetProfileString(ini, "JobStatus", "LastPath", ""), temp_.path() + "/proj/");
  EXPECT_EQ(qv::GetProfileString(ini, "JobStatus", "LastFile", ""), circuit);
  EXPECT_EQ(qv::GetProfileString(ini, "JobStatus", "LastTitle", ""), "Amplifier test bench");
  // The default of -1 is no engine's number, so a key that was not written fails the check.
  EXPECT_EQ(qv::GetProfileInt(ini, "Quorvane", "SimulatorOption", -1), 1);
  EXPECT_EQ(qv::GetProfileString(ini, "Quorvane", "PostProcessorCommand", ""), "mirvo32d.exe");
  EXPECT_TRUE(gEditorState.circuitFile.empty());
  EXPECT_EQ(gEditorState.projectFolder, temp_.path() + "/proj/");
}

TEST_F(SuiteSettings, OtherDocumentsOnlyWriteTheEngineChoice) {
  gEditorState.suiteMode = 1;
  gEditorState.configPath = temp_ / "QUORVANE.INI";
  const std::string circuit = UseCircuit("a.cir");
  // This path is not the current circuit: the engine choice is written, but no last project, and
  // the circuit stays current.
  WriteJobStatus(temp_ / "a.mis", "x");
  WriteJobStatus("", "");
  EXPECT_EQ(qv::GetProfileString(gEditorState.configPath, "JobStatus", "LastFile", "none"), "none");
  EXPECT_EQ(qv::GetProfileInt(gEditorState.configPath, "Quorvane", "SimulatorOption", -1), 0);
  EXPECT_EQ(gEditorState.circuitFile, circuit);

  // Plain mode writes nothing.
  gEditorState.suiteMode = 0;
  gEditorState.configPath = temp_ / "PLAIN.INI";
  WriteJobStatus(circuit, "x");
  EXPECT_FALSE(std::filesystem::exists(gEditorState.configPath));
}

TEST_F(SuiteSettings, LongAndEmptyTitles) {
  gEditorState.suiteMode = 1;
  gEditorState.configPath = temp_ / "QUORVANE.INI";
  const std::string circuit = UseCircuit("a.cir");
  WriteJobStatus(circuit, std::string(600, 't'));
  EXPECT_EQ(qv::GetProfileString(gEditorState.configPath, "JobStatus", "LastTitle", "").size(), 511u);
  // An empty title must not leave the 511 characters of the call before: reading the key gives the
  // default.
  WriteJobStatus(circuit, "");
  EXPECT_EQ(qv::GetProfileString(gEditorState.configPath, "JobStatus", "LastTitle", "none"), "none");
}

TEST_F(SuiteSettings, SuiteIniInTheUserFolderWhenTheProgramFolderHasNone) {
  OpenSuiteIni();
  EXPECT_EQ(gEditorState.configPath, temp_.path() + "/config/quorvane/QUORVANE.INI");
  // A file in the program folder wins over the user folder, and is found under its lower-case
  // name.
  temp_.Write("bin/quorvane.ini", "[Quorvane]\n");
  OpenSuiteIni();
  EXPECT_EQ(gEditorState.configPath, temp_.path() + "/bin/quorvane.ini");
  EXPECT_TRUE(messages_->Shown().empty());
}

}  // namespace
