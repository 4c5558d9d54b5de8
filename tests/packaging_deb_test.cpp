// The Debian package of the build (cpack -G DEB): what it holds, and the program installed from
// it into a scratch root, run from a working folder of its own as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/control_files.h"
#include "support/e2e.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;
using test::E2eResult;
using test::E2eRun;

using test::Contains;

// The files (not folders) of `package`, as paths below its root ("usr/bin/curvador").
std::set<std::string> PackageFiles(const fs::path& package) {
  std::string listing;
  test::RunProgram({"dpkg-deb", "--contents", package.string()}, ".", &listing);
  std::set<std::string> files;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" ./");
    if (line.empty() || line[0] == 'd' || at == std::string::npos) continue;
    files.insert(line.substr(at + 3));
  }
  return files;
}

void ExpectTheFilesOfAnInstallation(const std::set<std::string>& files) {
  std::vector<std::string> wanted = {"usr/bin/curvador",
                                     "usr/bin/curvador-print",
                                     "usr/share/curvador/CURVADOR.SCR",
                                     "usr/share/curvador/CURVADOR.HLP",
                                     "usr/share/curvador/CURVADOR.CFG",
                                     "usr/share/curvador/demo/BOMBAS.TXT",
                                     "usr/share/curvador/demo/BOMBAS.CVD",
                                     "usr/share/curvador/demo/TROCADOR.TXT",
                                     "usr/share/curvador/demo/TROCADOR.CVD",
                                     "usr/share/curvador/demo/README.txt",
                                     "usr/share/curvador/demo/first-run.keys",
                                     "usr/share/doc/curvador/README.md",
                                     "usr/share/doc/curvador/copyright",
                                     "usr/share/man/man1/curvador.1.gz",
                                     "usr/share/man/man1/curvador-data.1.gz",
                                     "usr/share/man/man1/curvador-print.1.gz",
                                     "usr/share/applications/curvador.desktop",
                                     "usr/share/icons/hicolor/scalable/apps/curvador.svg"};
  if (CURVADOR_HAVE_DATA_TOOL) wanted.push_back("usr/bin/curvador-data");
#ifdef CURVADOR_WINDOW_MODULE
  wanted.push_back("usr/lib/curvador/" + fs::path(CURVADOR_WINDOW_MODULE).filename().string());
#endif
#ifdef CURVADOR_TERMINAL_MODULE
  wanted.push_back("usr/lib/curvador/" + fs::path(CURVADOR_TERMINAL_MODULE).filename().string());
#endif
  for (const std::string& file : wanted) EXPECT_TRUE(files.contains(file)) << file;
}

// The program installed under `root`, run from a working folder of its own: a conversion of the
// demo's text file, --help naming the installed resource folder, --version, and the window
// module found in the installation's lib/curvador.
void ExpectTheInstalledProgramToRun(const fs::path& root) {
  const fs::path share = root / "usr/share/curvador";
  for (const char* name : {"CURVADOR.SCR", "CURVADOR.HLP", "CURVADOR.CFG"})
    EXPECT_EQ(test::ReadBytes(share / name), test::ReadBytes(fs::path(CURVADOR_SHARE_DIR) / name)) << name;
  E2eRun run(false);
  run.UseBinary(root / "usr/bin/curvador");
  // The working folder holds no resource files: the installed program takes the package's own.
  run.WriteFile("BOMBAS.TXT", test::ReadBytes(share / "demo/BOMBAS.TXT"));
  E2eResult r = run.Run("<F5>BOMBAS.TXT<DOWN>BOMBAS.CVD<DOWN>S<ENTER><ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(run.FileExists("BOMBAS.CVD") ? run.ReadFile("BOMBAS.CVD").size() : 0, 16 * tf::RecordBytes);

  E2eResult help = run.RunWithArgs({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Contains(help.stdoutText, "else from the program's own copies in " + share.string() + "\n"))
      << help.stdoutText;
  const fs::path readme = root / "usr/share/doc/curvador/README.md";
  EXPECT_TRUE(Contains(help.stdoutText, "README.md: " + readme.string() + "\n")) << help.stdoutText;
  EXPECT_TRUE(Contains(help.stdoutText, ": " + (share / "demo").string() + "\n")) << help.stdoutText;
  EXPECT_EQ(test::ReadBytes(readme), test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "README.md"));
  E2eResult version = run.RunWithArgs({"--version"});
  EXPECT_EQ(version.stdoutText, "curvador " CURVADOR_PROJECT_VERSION "\n");
#ifdef CURVADOR_WINDOW_MODULE
  // The module loads from the installation: SDL's own error follows.
  run.SetEnvironment("SDL_VIDEODRIVER", "curvador-no-such-driver");
  E2eResult window = run.RunWithArgs({"--frontend=window"});
  EXPECT_EQ(window.exitCode, 2);
  EXPECT_TRUE(Contains(window.stderrText, "curvador: the window front-end cannot open a window: "))
      << window.stderrText;
#endif
}

// The installed demo copied into `run`'s folder and charted there by the installed program
// headless with its key script, which previews, prints and plots chart 1 of BOMBAS.CVD.
E2eResult ChartTheInstalledDemo(const fs::path& root, E2eRun& run) {
  run.UseBinary(root / "usr/bin/curvador");
  for (const auto& entry : fs::directory_iterator(root / "usr/share/curvador/demo"))
    fs::copy_file(entry.path(), run.dir() / entry.path().filename());
  return run.RunWithArgs({"--frontend=headless", "--keys=first-run.keys", "--lpt1=demo.pdf", "--com1=plot.svg"});
}

// The installed demo as its README.txt says to use it: copied into a folder of the user's own
// and charted there.
void ExpectTheInstalledDemoToChart(const fs::path& root) {
  const fs::path demo = root / "usr/share/curvador/demo";
  const std::string readme = test::ReadBytes(demo / "README.txt");
  EXPECT_TRUE(Contains(readme, "curvador --frontend=headless --keys=first-run.keys --lpt1=demo.pdf --com1=plot.svg"))
      << readme;
  EXPECT_FALSE(Contains(readme, "make demo") || Contains(readme, "make run")) << "an installed user has no Makefile";
  for (const char* name : {"BOMBAS.CVD", "TROCADOR.CVD"})
    EXPECT_EQ(test::ReadBytes(demo / name), test::ReadBytes(fs::path(CURVADOR_SHARE_DIR) / "demo" / name)) << name;
  E2eRun run(false);
  E2eResult r = ChartTheInstalledDemo(root, run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "curvador: printed page 1 to demo.pdf\ncurvador: plot written to plot.svg\n");
  EXPECT_TRUE(Contains(run.ReadFile("plot.svg"), "<svg"));
}

// The installed demo's printout, charted as above, is one page.
void ExpectTheInstalledDemosPrintoutToBeOnePage(const fs::path& root) {
  E2eRun run(false);
  E2eResult r = ChartTheInstalledDemo(root, run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(test::PdfPageCount(run.dir() / "demo.pdf"), 1);
}

// As the desktop entry starts it: ~/Curvador made with the installed demo in it.
void ExpectTheInstalledDesktopRunToWorkInTheHomeFolder(const fs::path& root) {
  E2eRun run(false);
  run.UseBinary(root / "usr/bin/curvador");
  const fs::path home = run.dir() / "home";
  fs::create_directory(home);
  run.SetEnvironment("HOME", home.string());
  E2eResult r = run.Run(test::ReadBytes(root / "usr/share/curvador/demo/first-run.keys"), {"--desktop"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText.rfind("curvador: working in ~/Curvador: F9 prints to printout.pdf, F10 plots to plot.svg\n",
                               0),
            0u)
      << r.stderrText;
  EXPECT_EQ(test::ReadBytes(home / "Curvador/BOMBAS.CVD"),
            test::ReadBytes(root / "usr/share/curvador/demo/BOMBAS.CVD"));
  EXPECT_TRUE(fs::exists(home / "Curvador/printout.pdf"));
  EXPECT_TRUE(fs::exists(home / "Curvador/plot.svg"));
}

void ExpectTheCopyrightFile(const fs::path& root) {
  const std::string text = test::ReadBytes(root / "usr/share/doc/curvador/copyright");
  EXPECT_EQ(text.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u) << text;
  // The stroked font's terms ask for its acknowledgement to go with it.
  EXPECT_TRUE(Contains(text, "The Hershey Fonts were originally created by Dr.")) << text;
}

void ExpectTheDesktopEntryToStartTheInstalledWindow(const fs::path& root) {
  const fs::path entry = root / "usr/share/applications/curvador.desktop";
  const fs::path icon = root / "usr/share/icons/hicolor/scalable/apps/curvador.svg";
  const std::string text = test::ReadBytes(entry);
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_TRUE(Contains(text, "\nExec=curvador --frontend=window --desktop\n")) << text;
  EXPECT_TRUE(Contains(text, "\nIcon=curvador\n")) << text;
  EXPECT_TRUE(fs::exists(icon));
}

void ExpectTheDesktopEntryToValidate(const fs::path& root) {
  std::string out;
  EXPECT_EQ(test::RunProgram({"desktop-file-validate", (root / "usr/share/applications/curvador.desktop").string()},
                             ".", &out),
            0)
      << out;
  EXPECT_EQ(out, "");
}

void ExpectTheIconToDraw(const fs::path& root) {
  const fs::path icon = root / "usr/share/icons/hicolor/scalable/apps/curvador.svg";
  EXPECT_EQ(test::RunProgram({"rsvg-convert", "-w", "48", "-h", "48", "-o", (root / "icon.png").string(),
                              icon.string()},
                             "."),
            0)
      << "the icon is no SVG that rsvg-convert draws";
}

void ExpectTheManPagesToRender(const fs::path& root) {
  const std::pair<const char*, const char*> pages[] = {
      {"curvador", "curvador - chart families of curves"},
      {"curvador-data", "curvador-data - curve data files"},
      {"curvador-print", "curvador-print - raw printer and plotter files"}};
  for (const auto& [program, name] : pages) {
    std::string out;
    const fs::path page = root / "usr/share/man/man1" / (std::string(program) + ".1.gz");
    ASSERT_EQ(test::RunProgram({"man", "-l", page.string()}, ".", &out), 0) << program;
    EXPECT_TRUE(Contains(out, name)) << out;
  }
  // curvador(1) says where README and the demo are installed.
  std::string out;
  ASSERT_EQ(test::RunProgram({"man", "-l", (root / "usr/share/man/man1/curvador.1.gz").string()}, ".", &out), 0);
  EXPECT_TRUE(Contains(out, "/usr/share/doc/curvador/README.md")) << out;
  EXPECT_TRUE(Contains(out, "/usr/share/curvador/demo")) << out;
}

// Makes the package in `folder` (cpack installs the whole build into a folder of its own and packs
// it) and returns its path.
void MakePackage(const fs::path& folder, fs::path* package) {
  std::string out;
  ASSERT_EQ(test::RunProgram({CURVADOR_CPACK, "--config", std::string(CURVADOR_BINARY_DIR) + "/CPackConfig.cmake", "-G",
                              "DEB", "-B", folder.string()},
                             CURVADOR_BINARY_DIR, &out),
            0)
      << out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".deb") *package = entry.path();
  ASSERT_FALSE(package->empty()) << out;
}

// One test for all that needs only dpkg-deb, so that the package is made once.
TEST(PackagingDeb, InstallsTheProgramItsModulesResourcesDemoDocumentsAndDesktopEntryThatRun) {
  if (!test::ToolPresent("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  test::TempDir folder;
  fs::path package;
  ASSERT_NO_FATAL_FAILURE(MakePackage(folder.path(), &package));
  EXPECT_EQ(package.filename().string().rfind("curvador_" CURVADOR_PROJECT_VERSION "_", 0), 0u) << package;

  ExpectTheFilesOfAnInstallation(PackageFiles(package));
  const fs::path root = folder.path() / "root";
  ASSERT_EQ(test::RunProgram({"dpkg-deb", "--extract", package.string(), root.string()}, "."), 0);
  ExpectTheInstalledProgramToRun(root);
  ExpectTheInstalledDemoToChart(root);
  ExpectTheInstalledDesktopRunToWorkInTheHomeFolder(root);
  ExpectTheCopyrightFile(root);
  ExpectTheDesktopEntryToStartTheInstalledWindow(root);
}

// The checks that need a tool besides dpkg-deb, each a test of its own that makes the package
// and unpacks it into `folder`/root, or is skipped without its tool.
void CheckTheUnpackedPackageWith(const char* tool, void (*check)(const fs::path& root)) {
  if (!test::ToolPresent("dpkg-deb") || !test::ToolPresent(tool))
    GTEST_SKIP() << "dpkg-deb and " << tool << " are needed";
  test::TempDir folder;
  fs::path package;
  ASSERT_NO_FATAL_FAILURE(MakePackage(folder.path(), &package));
  const fs::path root = folder.path() / "root";
  ASSERT_EQ(test::RunProgram({"dpkg-deb", "--extract", package.string(), root.string()}, "."), 0);
  check(root);
}

TEST(PackagingDeb, TheInstalledManPagesRender) { CheckTheUnpackedPackageWith("man", ExpectTheManPagesToRender); }

TEST(PackagingDeb, TheInstalledDemosPrintoutIsOnePage) {
  CheckTheUnpackedPackageWith("pdfinfo", ExpectTheInstalledDemosPrintoutToBeOnePage);
}

TEST(PackagingDeb, TheInstalledDesktopEntryValidates) {
  CheckTheUnpackedPackageWith("desktop-file-validate", ExpectTheDesktopEntryToValidate);
}

TEST(PackagingDeb, TheInstalledIconIsAnSvgThatRsvgDraws) {
  CheckTheUnpackedPackageWith("rsvg-convert", ExpectTheIconToDraw);
}

}  // namespace
}  // namespace cv
