// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DOCUMENTTEXTS_H
#define DOCUMENTTEXTS_H

// String-table entries of the plan document: its menu, dialogs and messages.
namespace DocumentTexts {
constexpr int MenuNew = 170;
constexpr int MenuOpen = 171;
constexpr int MenuSave = 172;
constexpr int MenuSaveAs = 173;
constexpr int MenuRecent = 174;
constexpr int MenuJobDetails = 175;
constexpr int Untitled = 176;
constexpr int FileFilter = 177;
constexpr int OpenCaption = 178;
constexpr int SaveAsCaption = 179;
constexpr int UnsavedQuestion = 180;   // %1: plan name
constexpr int ButtonSave = 181;
constexpr int ButtonDontSave = 182;
constexpr int ButtonCancel = 183;
constexpr int UnsavedTitle = 184;
constexpr int Saved = 185;
constexpr int SaveFailed = 186;
constexpr int OpenFailed = 187;
constexpr int ProblemNotAPlan = 188;
constexpr int ProblemNewerVersion = 189;
constexpr int ProblemDamaged = 190;
constexpr int ProblemBadValue = 191;
constexpr int ProblemBadPicture = 192;
constexpr int ProblemUnreadable = 193;
constexpr int ProblemTooLarge = 194;
constexpr int JobTitle = 195;
constexpr int JobProject = 196;
constexpr int JobCustomer = 197;
constexpr int JobSiteAddress = 198;
constexpr int JobInstaller = 199;
constexpr int JobAuthor = 200;
constexpr int JobRevisionDate = 201;
constexpr int JobNotes = 202;
constexpr int ButtonOk = 203;
constexpr int RecoveryQuestion = 204;  // %1: time of the copy
constexpr int ButtonRestore = 205;
constexpr int ButtonDiscard = 206;
constexpr int RecoveredTitle = 207;
constexpr int RecentClear = 208;
constexpr int RecentNone = 209;
constexpr int RecoveryQuestionNamed = 210;  // %1: plan file name, %2: time of the copy
// A plan's site picture decoded after the plan was shown turned out damaged.
constexpr int PictureDamagedPartShown = 291;
constexpr int PictureDamagedNotShown = 292;
// Plans from elsewhere and the files a save replaces.
constexpr int ProblemForeignSchema = 1050;
constexpr int ProblemTooManyItems = 1051;   // %1 cameras, %2 lines, %3 polygons, %4 icons
constexpr int SaveNotPlainFile = 1052;
constexpr int ReadOnlyQuestion = 1053;      // %1: file name
constexpr int ReadOnlyTitle = 1054;
constexpr int ButtonSaveAsOther = 1055;
constexpr int InUseTitle = 1056;
constexpr int InUseQuestion = 1057;         // %1 file, %2 user, %3 host, %4 process
constexpr int ButtonOpenReadOnly = 1058;
constexpr int ReadOnlyMark = 1059;
constexpr int ChangedQuestion = 1060;       // %1: file name
constexpr int ButtonReplace = 1061;
constexpr int ChangedTitle = 1062;
constexpr int SaveInUse = 1063;             // %1 file, %2 user, %3 host, %4 process
constexpr int HolderUnknown = 1064;
// A step the plan has no room for (PlanLimits): %1 the most a plan holds,
// %2 how many this one holds.
constexpr int LimitCameras = 1091;
constexpr int LimitLines = 1092;
constexpr int LimitPolygons = 1093;
constexpr int LimitVertices = 1094;   // the corners of all polygons
constexpr int LimitIcons = 1095;
constexpr int LimitPolylines = 1096;
constexpr int LimitPolylineVertices = 1097; // the corners of all polylines
} // namespace DocumentTexts

#endif // DOCUMENTTEXTS_H
