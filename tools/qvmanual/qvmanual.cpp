// qvmanual: turns a manual's text source into a PDF on A4 pages.
//
//   qvmanual SOURCE.txt OUTPUT.pdf
//
// The source is plain text with a light markup, so the manuals build in
// seconds with nothing but cairo:
//   "# Title"       the manual's title (first page head)
//   "## Heading"    a section
//   "### Heading"   a subsection
//   "- item"        a bullet item (continued by indented lines)
//   "1. step"       a numbered step
//   "![Caption](images/file.png)"
//                   a picture (a PNG file, its path relative to the source),
//                   scaled to the text width at most, with its caption below
//   blank line      ends a paragraph
// Other lines join into paragraphs, wrapped at the page width.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_lines.h"

namespace {

constexpr double kPageWidth = 595.0;  // A4 in points
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 64.0;
constexpr const char* kFace = "Liberation Sans";

struct Block {
  enum Kind { kTitle, kSection, kSubsection, kParagraph, kBullet, kStep, kPicture } kind;
  std::string text;
  std::string mark;  // "1." of a step; the file of a picture
};

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<Block> Parse(std::istream& in) {
  std::vector<Block> blocks;
  std::string line;
  bool open = false;  // the last block takes continuation lines
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = Trim(line);
    if (t.empty()) {
      open = false;
      continue;
    }
    const auto close = t.find("](");
    if (t.rfind("![", 0) == 0 && close != std::string::npos && t.back() == ')') {
      blocks.push_back({Block::kPicture, t.substr(2, close - 2), t.substr(close + 2, t.size() - close - 3)});
      open = false;
    } else if (t.rfind("### ", 0) == 0) {
      blocks.push_back({Block::kSubsection, t.substr(4), ""});
      open = false;
    } else if (t.rfind("## ", 0) == 0) {
      blocks.push_back({Block::kSection, t.substr(3), ""});
      open = false;
    } else if (t.rfind("# ", 0) == 0) {
      blocks.push_back({Block::kTitle, t.substr(2), ""});
      open = false;
    } else if (t.rfind("- ", 0) == 0) {
      blocks.push_back({Block::kBullet, t.substr(2), ""});
      open = true;
    } else if (t.size() > 2 && std::isdigit(static_cast<unsigned char>(t[0])) && t.find(". ") != std::string::npos &&
               t.find(". ") < 4) {
      const auto dot = t.find(". ");
      blocks.push_back({Block::kStep, t.substr(dot + 2), t.substr(0, dot + 1)});
      open = true;
    } else if (open) {
      blocks.back().text += " " + t;
    } else {
      blocks.push_back({Block::kParagraph, t, ""});
      open = true;
    }
  }
  return blocks;
}

// A picture at most this wide on the page: a screenshot pixel becomes
// 0.6 points, so text in it stays about the size of the manual's own.
constexpr double kPointsPerPixel = 0.6;
constexpr double kMaxPictureHeight = 330.0;

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

class Writer {
 public:
  Writer(cairo_t* cr, std::string folder) : cr_(cr), folder_(std::move(folder)) {}
  // The first picture that could not be read; empty when all were.
  const std::string& Missing() const { return missing_; }

  void Put(const Block& b) {
    switch (b.kind) {
      case Block::kTitle: Text(b.text, 22, true, 0, 10, 18); break;
      case Block::kSection: Text(b.text, 15, true, 0, 14, 6); break;
      case Block::kSubsection: Text(b.text, 12, true, 0, 8, 4); break;
      case Block::kParagraph: Text(b.text, 10.5, false, 0, 0, 7); break;
      case Block::kBullet: Text(b.text, 10.5, false, 14, 0, 4, "\xE2\x80\xA2"); break;
      case Block::kStep: Text(b.text, 10.5, false, 18, 0, 4, b.mark); break;
      case Block::kPicture: Picture(b.mark, b.text); break;
    }
  }
  void Finish() { Footer(); }

 private:
  void Font(double size, bool bold) {
    cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }
  double Width(const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    return e.x_advance;
  }
  void NewPage() {
    Footer();
    cairo_show_page(cr_);
    ++page_;
    y_ = kMargin;
  }
  void Footer() {
    if (footerDone_ == page_) return;
    footerDone_ = page_;
    Font(8.5, false);
    const std::string n = std::to_string(page_);
    cairo_move_to(cr_, (kPageWidth - Width(n)) / 2, kPageHeight - kMargin / 2);
    cairo_show_text(cr_, n.c_str());
  }
  // Wraps text into lines of the page width less indent and puts them.
  void Text(const std::string& text, double size, bool bold, double indent, double before, double after,
            const std::string& mark = "") {
    Font(size, bold);
    const double lineHeight = size * 1.35;
    const double width = kPageWidth - 2 * kMargin - indent;
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
      const std::string next = line.empty() ? word : line + " " + word;
      if (!line.empty() && Width(next) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = next;
      }
    }
    if (!line.empty()) lines.push_back(line);
    if (y_ > kMargin) y_ += before;
    // A heading never ends a page alone.
    const double keep = bold ? lineHeight * 3 : lineHeight;
    if (y_ + keep > kPageHeight - kMargin) {
      // The new page's footer set its own font.
      NewPage();
      Font(size, bold);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (y_ + lineHeight > kPageHeight - kMargin) {
        NewPage();
        Font(size, bold);
      }
      y_ += lineHeight;
      if (i == 0 && !mark.empty()) {
        cairo_move_to(cr_, kMargin + indent - Width(mark) - 5, y_);
        cairo_show_text(cr_, mark.c_str());
      }
      cairo_move_to(cr_, kMargin + indent, y_);
      cairo_show_text(cr_, lines[i].c_str());
    }
    y_ += after;
  }

  // The PNG file centred under the text, scaled down to fit the text width
  // and a third of the page, its caption below it.
  void Picture(const std::string& file, const std::string& caption) {
    std::unique_ptr<cairo_surface_t, SurfaceFree> image(
        cairo_image_surface_create_from_png((folder_ + "/" + file).c_str()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
      if (missing_.empty()) missing_ = file;
      return;
    }
    const int pw = cairo_image_surface_get_width(image.get());
    const int ph = cairo_image_surface_get_height(image.get());
    if (pw <= 0 || ph <= 0) return;
    double scale = kPointsPerPixel;
    const double textWidth = kPageWidth - 2 * kMargin;
    if (pw * scale > textWidth) scale = textWidth / pw;
    if (ph * scale > kMaxPictureHeight) scale = kMaxPictureHeight / ph;
    const double w = pw * scale, h = ph * scale;
    const double captionHeight = caption.empty() ? 0 : 9 * 1.35 + 4;
    if (y_ > kMargin) y_ += 6;
    if (y_ + h + captionHeight > kPageHeight - kMargin) NewPage();
    const double x = (kPageWidth - w) / 2;
    cairo_save(cr_);
    cairo_translate(cr_, x, y_);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, image.get(), 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    // A hairline frame keeps a light picture apart from the page.
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr_, 0.5);
    cairo_rectangle(cr_, x, y_, w, h);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    y_ += h;
    if (!caption.empty()) {
      cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr_, 9);
      y_ += 9 * 1.35 + 2;
      cairo_move_to(cr_, (kPageWidth - Width(caption)) / 2, y_);
      cairo_show_text(cr_, caption.c_str());
    }
    y_ += 10;
  }

  cairo_t* cr_;
  std::string folder_;
  std::string missing_;
  double y_ = kMargin;
  int page_ = 1;
  int footerDone_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qvmanual SOURCE.txt OUTPUT.pdf\n";
    return 2;
  }
  std::string source;
  if (!qv::ReadFileText(argv[1], source)) {
    std::cerr << "qvmanual: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::istringstream in(source);
  const std::vector<Block> blocks = Parse(in);
  // Written beside the output and renamed at the end, so a failed build
  // leaves no half manual.
  qv::FileReplacement out(argv[2]);
  if (!out.open()) {
    std::cerr << "qvmanual: cannot write " << argv[2] << ": " << out.FailureText() << "\n";
    return 1;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create(out.temporaryPath().c_str(), kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Pictures are found beside the source.
  std::string folder = argv[1];
  const auto slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? "." : folder.substr(0, slash);
  Writer writer(cr, folder);
  for (const Block& b : blocks) writer.Put(b);
  writer.Finish();
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (!writer.Missing().empty()) std::cerr << "qvmanual: cannot read the picture " << writer.Missing() << "\n";
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && writer.Missing().empty();
  cairo_surface_destroy(surface);
  if (!ok || !out.Commit()) {
    std::cerr << "qvmanual: cannot write " << argv[2] << ": " << out.FailureText() << "\n";
    return 1;
  }
  return 0;
}
