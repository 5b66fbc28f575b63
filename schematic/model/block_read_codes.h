// The codes of a schematic read, as the read's error box shows them.
//
// SchematicReadCode holds those that mean the same in every layout (the
// header's, all fatal, and the damage every layout can meet); err the codes
// of the block formats (format 70 and the current one): one per field that
// can fail, in the order the file holds them. Format 70 shares the codes of
// the fields both formats have; where its own differ they are in err70.
// Every reader returns kReadOk for a read without failure and one of these
// codes otherwise: below kFirstWarningCode fatal, from it on a warning that
// keeps what was read.
#pragma once

// Codes that mean the same in every layout.
enum SchematicReadCode : int {
  kReadOk = 0,
  // The links, the sheets record or a page name are damaged (fatal).
  kReadDamagedPageTable = 1,
  // Header codes (all fatal).
  kReadShortMagic = 10,
  kReadNotSchematic = 11,
  kReadShortVersion = 12,
  kReadNoFormatCode = 15,
  // A stored hierarchy level beyond the levels a design can show (fatal too).
  kReadBadHierarchyLevel = 16,
  kReadUnsupportedFormat = 19,
  // Codes from this one on are warnings.
  kFirstWarningCode = 20,
  // A feature word or list count this version has no records for.
  kReadUnsupportedFeature = 105,
  // A count far beyond what any schematic holds.
  kReadCorruptedCount = 113,
};

namespace err {
enum Code : int {
  // Header, links and symbols.
  kHierarchyFlag = 101,
  kBlockName = 102,
  kNoHierarchySymbol = 103,  // only the hierarchy symbol was asked for
  kReservedWords = 104,
  kBiasVoltages = 106,
  kBiasCurrents = 110,
  kMarkerWord = 111,
  kLinkCount = 112,
  kSecondListCount = 114,
  kThirdListCount = 115,
  kSymbolMarker = 120,
  kSymbolCount = 121,
  kSymbolName = 125,
  kSourceKind = 139,
  kNewSymbol = 140,
  kSheetsMarker = 140,  // the sheets block after the symbols
  // One symbol.
  kSymbolImage = 226,
  kCommandAlloc = 227,
  kCommandRead = 230,
  kSymbolPinAlloc = 233,
  kSymbolPinRead = 234,
  kViewCommandAlloc = 235,
  kViewCommandRead = 227,
  kViewPinRead = 229,
  kSpareText = 230,
  kSymbolNetlistTemplate = 235,
  kNtpText = 236,
  kModelLibrary = 237,
  kSourceLibraryPath = 238,
  // The sheet header.
  kSheetMarker = 150,
  kSheetNotSheet = 151,
  kSheetReserved = 30,
  kViewOriginX = 31,
  kViewOriginY = 32,
  kCursorX = 33,
  kCursorY = 34,
  kFirstNode = 35,    // and the zoom level
  kBorderStyle = 36,  // to the symbol scale, 40
  kNodeNumbersShown = 41,
  kTitleBlock = 42,
  // Circuits.
  kCircuitMarker = 45,
  kCircuitCount = 50,
  kDescriptionLength = 55,
  kDescriptionTooLong = 56,
  kDescriptionRead = 57,
  kDescriptionAlloc = 58,
  kParamAlloc = 59,
  kParamRecord = 60,
  kParamDescriptionLength = 61,
  kParamDescriptionTooLong = 62,
  kParamDescriptionRead = 63,
  kParamDescriptionAlloc = 64,
  kSettingsRecord = 65,
  kPinDefAlloc = 66,
  kPinDefRecord = 67,
  kNoTopLevelCircuit = 166,
  kNewCircuit = 167,
  kCircuitRecord = 168,
  kSettingsAlloc = 174,
  kHierarchySymbolId = 175,
  // Node labels.
  kLabelMarker = 180,
  kLabelCount = 181,
  kNewLabel = 183,
  kLabelRecord = 184,
  kLabelOwner = 185,
  // Parts.
  kPartSymbolId = 79,
  kParamLine = 80,
  kPinCount = 84,
  kPinNodeAlloc = 85,
  kPinLabel = 86,
  kAttributeRecord = 87,
  kAttributeText = 88,
  kAttributeAlloc = 89,
  kNetlistTemplate = 90,
  kSecondTemplate = 91,
  kModelLink = 92,
  kPartOwner = 93,
  kPartMarker = 201,
  kPartCount = 202,
  kNewPart = 204,
  kPartRecord = 205,
  kPartWithoutSymbol = 210,
  // Wires and junctions.
  kWireMarker = 220,
  kWireCount = 221,
  kNewWire = 223,
  kWireRecord = 224,
  kWireLabel = 225,
  kWireOwner = 226,
  kJunctionMarker = 230,
  kJunctionCount = 231,
  kNewJunction = 233,
  kJunctionRecord = 234,
  kJunctionOwner = 235,
  // Text objects and graphics.
  kTextMarker = 240,
  kTextCount = 241,
  kNewText = 242,
  kTextRecord = 243,
  kBoxLinesLength = 244,
  kBoxLinesTooLong = 245,
  kBoxLinesAlloc = 246,
  kBoxLinesRead = 247,
  kTextOwner = 248,
  kGraphicsMarker = 250,
  kGraphicsCount = 251,
  kGraphicsTooMany = 252,
  kNewGraphic = 253,
  // The lists this version never fills.
  kFileObjectsMarker = 260,
  kFileObjectsCount = 261,
  kMarkersMarker = 270,
  kMarkersCount = 271,
  kMeasuresMarker = 280,
  kMeasuresCount = 281,
  kUnsupportedList = 313,
};

}  // namespace err

namespace err70 {
enum Code : int {
  // Header and links.
  kDamaged = 1,  // the bias word, the links, the sheets record or a page name
  kHierarchyFlag = 103,
  kHierarchyLevel = 112,
  kThirdListCount = 115,
  // Symbols.
  kSymbolRecord = 126,
  kCommandAlloc = 127,
  kCommandRead = 130,
  kPinAlloc = 133,
  kPinRead = 134,
  kNetlistTemplate = 135,
  kModelLibrary = 137,
  kSourceLibraryPath = 138,
  // The sheet header.
  kViewOrigin = 1,
  kSheetReserved = 2,
  kCursorX = 3,
  kZoom = 5,
  kBorderStyle = 6,  // to the symbol scale, 10
  kNodeNumbersShown = 11,
  kCursorY = 155,
  kFirstNode = 156,
  kTitleBlock = 164,
  // Circuits, parts and wires.
  kCircuitMarker = 165,
  kParamLineTooLong = 81,
  kParamLineAlloc = 82,
  kParamLineRead = 83,
  kWireLabel = 114,
  kSecondTemplate = 213,
  kModelLink = 214,
  kPartOwner = 215,
};
}  // namespace err70
