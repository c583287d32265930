// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CATALOGUETEXTS_H
#define CATALOGUETEXTS_H

// String-table entries of the camera catalogue: the model picker, the model
// form, importing and exporting models, and plans that carry their models.
namespace CatalogueTexts {
constexpr int SourceBuiltIn = 750;
constexpr int SourceUser = 751;
constexpr int ColumnPitch = 752;
constexpr int ColumnMaker = 753;
constexpr int ColumnSource = 754;
constexpr int FilterResolution = 755;
constexpr int FilterFocal = 756;
constexpr int FilterAll = 757;
constexpr int ButtonAdd = 758;
constexpr int ButtonDuplicate = 759;
constexpr int ButtonEdit = 760;
constexpr int ButtonDelete = 761;
constexpr int ButtonImport = 762;
constexpr int ButtonExport = 763;
constexpr int ButtonChoose = 764;
constexpr int FormTitleAdd = 765;
constexpr int FormTitleEdit = 766;
constexpr int FieldName = 767;
constexpr int FieldMaker = 768;
constexpr int FieldResolution = 769;
constexpr int FieldPitch = 770;
constexpr int FieldFocal = 771;
constexpr int FieldHfov = 772;
constexpr int FieldVfov = 773;
constexpr int FovFormula = 774;
constexpr int FieldMinFocus = 775;
constexpr int CriteriaHeading = 776;
constexpr int CriteriaFire = 777;
constexpr int CriteriaTargetWidth = 778;
constexpr int CriteriaTargetHeight = 779;
constexpr int CriteriaNote = 780;
constexpr int NameEmpty = 781;
constexpr int NameTaken = 782;
constexpr int FovTooWide = 783;
constexpr int CopySuffix = 784;
constexpr int DeleteQuestion = 785;
constexpr int DeleteTitle = 786;
constexpr int ImportTitle = 787;
constexpr int ImportErrors = 788;
constexpr int ImportValidRows = 789;
constexpr int ImportDone = 790;
constexpr int ImportFailed = 791;
constexpr int ExportDone = 792;
constexpr int ExportFailed = 793;
constexpr int ExportNothing = 794;
constexpr int ExportCaption = 795;
constexpr int FileFilterModels = 796;
constexpr int SaveFailed = 797;
constexpr int LoadFailed = 798;
constexpr int PlanModelsDiffer = 799;
constexpr int NoModelSelected = 800;
constexpr int BuiltInReadOnly = 801;
constexpr int RangesPreview = 802;
constexpr int ErrorLine = 803;
constexpr int MoreErrors = 804;
constexpr int ModelCount = 805;
constexpr int PickerHint = 806;
constexpr int SourcePlan = 807;            // a model only the open plan carries
constexpr int ImportFatal = 808;
constexpr int ImportNone = 809;
constexpr int FovComputed = 810;           // "computed: %1", the field of view left empty
constexpr int ImportDoneNew = 811;         // ImportDone when none replaced a model
} // namespace CatalogueTexts

#endif // CATALOGUETEXTS_H
