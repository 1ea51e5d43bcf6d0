/*
 * Declares the client's texts as global QString variables, grouped by language file section, and
 * the table types that tie a key string to its variable. loadSection() walks the list from
 * sections(), opens each section as a QSettings group and writes every entry's text through its
 * pointer. Windows then use the variables by name, with no lookup at run time. The loader does not
 * touch a variable that no entry points to, so a new text needs a declaration here, one definition
 * and a table entry. Reading has to come after loading, since a value copied earlier does not
 * follow.
 */
#pragma once

#include <QString>

#include <vector>

// Every visible text of the client, one variable per key of the language
// files. loadLanguage() fills them once at start-up; windows read them
// directly afterwards, so a text that the file lacks simply stays empty.
namespace LngTexts {

// [mouth]
extern QString lng_month1;
// The twelve month texts are separate variables, not an array. Code that has a month number must
// map it to a variable itself, and an index such as 0 for the first month has to be shifted by one
// to match these names.
extern QString lng_month2;
extern QString lng_month3;
extern QString lng_month4;
extern QString lng_month5;
extern QString lng_month6;
extern QString lng_month7;
extern QString lng_month8;
extern QString lng_month9;
extern QString lng_month10;
extern QString lng_month11;
extern QString lng_month12;

// [weekday]
extern QString lng_weekday1;
// Which day number 1 names is settled by the text in the language file, not here. Check that
// against the numbering of the caller, as Qt's QDate::dayOfWeek() counts from 1 for Monday to 7
// for Sunday.
extern QString lng_weekday2;
extern QString lng_weekday3;
extern QString lng_weekday4;
extern QString lng_weekday5;
extern QString lng_weekday6;
extern QString lng_weekday7;
// Listed with the weekdays although its name speaks of a month. What counts for the loader is the
// Section an entry belongs to: a key written under another heading of the language file is not
// found and leaves its text empty.
extern QString lng_month_day;

// [general]
extern QString lng_ixomeeting_msgbox_canncelbtn;
// Each "%appName%" in a text is replaced once, while the file is read. The variable then holds the
// finished string, so changing lngAppName later has no effect on it until the language is loaded
// again.
extern QString lng_ixomeeting_msgbox_surebtn;
extern QString lng_ixomeeting_msgbox_solved;
extern QString lng_ixomeeting_msgbox_unsolved;
extern QString lng_ixomeeting_msgbox_other;
extern QString lng_ixomeeting_msgbox_sol_unckTip;
extern QString lng_ixomeeting_pushbutton_sure;
extern QString lng_ixomeeting_pushbutton_cancel;
extern QString lng_ixomeeting_pushbutton_apply;
// Texts of similar name, such as this one and lng_ixomeeting_msgbox_surebtn, come from separate
// keys. The loader has no fallback from one to the other: if this key is absent, this text is
// empty even when the other is filled.
extern QString lng_ixomeeting_msgbox_ok;
extern QString lng_ixomeeting_msgbox_cancel;
extern QString lng_ixomeeting_msgbox_handsup;

// [meeting_connect_info]
extern QString lng_connect_connecting;
// These are plain strings without a change signal. A widget that was given one keeps its own
// QString value, so showing the next state means setting the widget's text again from the matching
// variable.
extern QString lng_connect_connect_success;
extern QString lng_connect_connect_failed;
extern QString lng_connect_connect_exception;
extern QString lng_connect_connect_locked;
extern QString lng_connect_getmeetinginfo;
extern QString lng_connect_getmeetinginfo_failed;
extern QString lng_connect_getservercfginfo;
extern QString lng_connect_getservercfginfo_failed;
extern QString lng_connect_getmeetingparameter_failed;

// [meeting_basic_info]
extern QString lng_mainwidget_title;
// A text with a comma needs double quotes in the language file. QSettings takes an unquoted value
// such as one, two for a list of two strings, and toString() on a list of two gives an empty
// string, so the text would be lost although its key counts as found.
extern QString lng_mainwidget_titleandmeetingid;
extern QString lng_mainwidget_onlinenum;

// [video_widget_info]
extern QString lng_videowidget_closevideo;
extern QString lng_videowidget_fullscreen;
extern QString lng_videowidget_primescreen;
extern QString lng_videowidget_mainvideo;
extern QString lng_videowidget_reduction;
extern QString lng_videowidget_videoup;
extern QString lng_videowidget_videodown;
extern QString lng_videowidget_videoleft;
extern QString lng_videowidget_videoright;
extern QString lng_videowidget_videoadd;
extern QString lng_videowidget_videosub;
extern QString lng_videowidget_cameracontrol;
extern QString lng_videoarea_addmask;
extern QString lng_videoarea_editmask;
extern QString lng_videowidget_fullvideo;
extern QString lng_videowidget_videotip;
extern QString lng_videowidget_manualsync;
extern QString lng_videowidget_ondesk;
extern QString lng_videowidget_offdesk;
extern QString lng_videowidget_snapshot;
extern QString lng_videowidget_src_size;
extern QString lng_videowidget_snapshot_failed;

// [userlist_info]
extern QString lng_renamedlg_title;
// The variables are not const because the loader writes them through Entry::text. Other code
// should treat them as read-only: an assignment elsewhere would be seen by every later reader and
// would last until the next load.
extern QString lng_renamedlg_lab;
extern QString lng_renamedlg_btnok;
extern QString lng_renamedlg_btncancel;
extern QString lng_userlist_areaname;
extern QString lng_userlist_searchEdit;
extern QString lng_userlist_dochat;
extern QString lng_userlist_rename;
extern QString lng_userlist_mainspeaker;
extern QString lng_userlist_setmainspeaker;
extern QString lng_userlist_cancelmainspeaker;
extern QString lng_userlist_agreemainspeaker;
extern QString lng_userlist_kicked;
extern QString lng_userlist_openvideo;
extern QString lng_userlist_closevideo;
extern QString lng_userlist_enablevideo;
extern QString lng_userlist_disablevideo;
extern QString lng_userlist_speak;
extern QString lng_userlist_applyspeak;
extern QString lng_userlist_allowspeak;
extern QString lng_userlist_cancelspeak;
extern QString lng_userlist_setspeak;
extern QString lng_userlist_changechairman;
extern QString lng_userlist_asfocus;
extern QString lng_userlist_video4sip;
extern QString lng_userlist_hungup;
// A prefix does not tell the section. Names starting with lng_ixomeeting_ are found here, in the
// general group and in many later ones, so go by the section heading when adding the key to a
// language file.
extern QString lng_ixomeeting_videofollow_tip;
extern QString lng_ixomeeting_turnonspeaker;
extern QString lng_ixomeeting_turnoffspeaker;
extern QString lng_ixomeeting_turnonmicrophone;
extern QString lng_ixomeeting_turnoffmicrophone;
extern QString lng_ixomeeting_turnonvideo;
extern QString lng_ixomeeting_turnoffvideo;
extern QString lng_ixomeeting_cancelspeak;
extern QString lng_ixomeeting_allowspeak;
extern QString lng_ixomeeting_requestspeak;
extern QString lng_ixomeeting_hasbeenmarked;

// [dock_widget]
extern QString lng_dockdlg_btn_goon;
extern QString lng_dockdlg_btn_pause;
extern QString lng_dockdlg_btn_sharenewwindow;
extern QString lng_dockdlg_btn_mute;
extern QString lng_dockdlg_btn_unmute;
extern QString lng_dockdlg_btn_more;
extern QString lng_dockdlg_btn_stopshare;
extern QString lng_dockdlg_lab_initid;
extern QString lng_dockdlg_lab_id;
extern QString lng_dockdlg_invite;
extern QString lng_bottomarea_chatboard;
// The show and hide texts are independent variables. The code that toggles the panel has to pick
// the one for the new state; nothing here links the two.
extern QString lng_bottomarea_showchat;
extern QString lng_bottomarea_hidechat;
extern QString lng_bottomarea_more;
extern QString lng_bottomarea_finishmeeting;
extern QString lng_bottomarea_videoboard;
extern QString lng_bottomarea_showvideoboard;
extern QString lng_bottomarea_hidevideoboard;
extern QString lng_bottomarea_userlistboard;
extern QString lng_bottomarea_showuserlist;
extern QString lng_bottomarea_hideuserlist;
extern QString lng_toparea_layoutswitch;
extern QString lng_toparea_exitfull;
extern QString lng_toparea_boardtool;
extern QString lng_toparea_prefer_quality;
extern QString lng_toparea_prefer_speed;

// [moderatorctl_widget]
extern QString lng_moderatorctl_starthandsup;
// Each extern line only declares the variable. It needs exactly one definition in a source file:
// with none, code that uses it fails to link, and with two the linker reports a duplicate.
extern QString lng_moderatorctl_chk_lock;
extern QString lng_moderatorctl_stophandsup;
extern QString lng_moderatorctl_lab_title;
extern QString lng_moderatorctl_exit;
extern QString lng_moderatorctl_remoteunavailable;
extern QString lng_syncLayout_btn;
extern QString lng_freemode_btn;
extern QString lng_ixomeeting_calling;
extern QString lng_ixomeeting_connected;
extern QString lng_ixomeeting_handup;
extern QString lng_ixomeeting_calltitle;
extern QString lng_ixomeeting_telnumber;
extern QString lng_ixomeeting_nick;
extern QString lng_ixomeeting_emptynumber;
extern QString lng_ixomeeting_eg_mobilenumber;
extern QString lng_ixomeeting_eg_telnumber;
extern QString lng_ixomeeting_eg_othernumber;
extern QString lng_ixomeeting_btn_calltip;
extern QString lng_ixomeeting_btn_handuptip;
extern QString lng_ixomeeting_layoutfollow;
extern QString lng_ixomeeting_videofollow;
extern QString lng_ixomeeting_chairmanpassword;
extern QString lng_moderatorctl_handsresult;
extern QString lng_mainspeakmode_btn;
extern QString lng_free_record_btn;
extern QString lng_ixomeeting_recall;

// [function_widget]
extern QString lng_bottomarea_applyspeak;
// There is no lock around these globals. Reading them from several threads is fine once loading
// has finished, but loading while another thread reads is a data race on the QString.
extern QString lng_bottomarea_cancelspeak;
extern QString lng_bottomarea_applymainspeak;
extern QString lng_applyChairmanWidget_title;
extern QString lng_bottomarea_cancelmainspeak;
extern QString lng_bottonmarea_freemainspeak;
extern QString lng_bottomarea_sharescreen;
extern QString lng_bottomarea_sharedoc;
extern QString lng_bottomarea_shareweb;
extern QString lng_bottomarea_stopshareweb;
extern QString lng_bottomarea_sharemedia;
extern QString lng_bottomarea_stopsharemedia;
extern QString lng_applyChairmanWidget_lab;
extern QString lng_applyChairmanWidget_btn_send;
extern QString lng_applyChairmanWidget_btn_cancel;
extern QString lng_bottomarea_freeapply;
extern QString lng_bottonmarea_audiotip;
extern QString lng_bootonmarea_speakpendingtip;
extern QString lng_bootonmarea_hostpendingtip;
extern QString lng_bottonmarea_layouttip;
extern QString lng_bottonmarea_screentip;
extern QString lng_bottonmarea_chairmancontroltip;
extern QString lng_bottonmarea_webtip;
extern QString lng_bottonmarea_mediatip;
extern QString lng_microphone_tip;
extern QString lng_camera_tip;
extern QString lng_videocount_tip;
extern QString lng_watchvideo_tip;
extern QString lng_user_notlogin_tip;
extern QString lng_user_not_login;
extern QString lng_camera_tip_observer;
extern QString lng_camera_tip_selfnodev;
extern QString lng_bottonmarea_showdoc;
extern QString lng_bottonmarea_upload;

// [mask_widget]
extern QString lng_mask_kickout_message;
// A text that reports a failure can itself be empty. loadLanguage() returns true once a single key
// of any section was found, and no log line names the keys that were absent. After adding a
// message, check it in the language file of each LanguageChoice.
extern QString lng_connect_campanyfrozened_failed;
extern QString lng_connect_meetingdeleted_failed;
extern QString lng_connect_nomeeting_failed;
extern QString lng_connect_meetingpassword_wrong;
extern QString lng_connect_meetingpassword_needed;
extern QString lng_connect_meetingauth_wrong;
extern QString lng_connect_meetingpepole_exceed;
extern QString lng_mask_accountlogined_message;
extern QString lng_mask_checknetorsetting;
extern QString lng_mask_refresh;
extern QString lng_mask_orsetting;
extern QString lng_mask_agent;
extern QString lng_mask_server;
extern QString lng_mask_try;
extern QString lng_mask_reconnect;
extern QString lng_mask_meetingend;
extern QString lng_mask_join;
extern QString lng_mask_registrationrequired;
extern QString lng_mask_class_over;

// [chat_widget]
extern QString lng_chat_all;
// The language files are decoded as UTF-8, so texts may hold any script, Chinese included. A file
// saved in another encoding still loads, as the ASCII keys match, but its non-ASCII texts come out
// garbled.
extern QString lng_chat_selattendee;
extern QString lng_chat_sendto;
extern QString lng_chat_usertouser;
extern QString lng_chat_usertoall;
extern QString lng_chat_title;
extern QString lng_chat_speaker;
extern QString lng_chat_history;
extern QString lng_chat_getmoreinformation;
extern QString lng_chat_hintmsg;
extern QString lng_chat_hinttitle;
extern QString lng_chat_lang_zh;
extern QString lng_chat_lang_en;
extern QString lng_chat_trans_hint;
extern QString lng_chat_translate;

// [msgbox_info]
extern QString lng_ixomeeting_msgBox_exittitle;
// The capital B matters. lng_ixomeeting_msgBox_cancel in this group and
// lng_ixomeeting_msgbox_cancel in the general group differ in that letter alone and are two
// variables. Mixing them up compiles without complaint and shows the other group's text.
extern QString lng_ixomeeting_msgBox_isexittext;
extern QString lng_ixomeeting_msgBox_leave;
extern QString lng_ixomeeting_msgBox_cancel;
extern QString lng_ixomeeting_msgBox_end_record;

// [setting_widget]
extern QString lng_settings_lab;
extern QString lng_invite_labtitle;

// [invitive_widget]
extern QString lng_ixomeeting_id;
extern QString lng_ixomeeting_url;
extern QString lng_ixomeeting_phone;
extern QString lng_ixomeeting_sendcamerainfo;

// [tip_info]
extern QString lng_ixomeeting_fullscreen_tip;
// A key written with nothing after the equals sign counts as found but still gives an empty text.
// To a window it looks the same as an absent key.
extern QString lng_ixomeeting_primescreen_tip;
extern QString lng_ixomeeting_existed_tip;

// [menuare_widget]
extern QString lng_ixomeeting_setting_tip;
extern QString lng_ixomeeting_invite_tip;
extern QString lng_ixomeeting_layout_tip;
extern QString lng_ixomeeting_startrecord_tip;
extern QString lng_ixomeeting_stoprecord_tip;
extern QString lng_ixomeeting_applychairman_tip;
extern QString lng_ixomeeting_chairman_tip;
extern QString lng_ixomeeting_userlist_tip;
extern QString lng_ixomeeting_doclist_tip;
extern QString lng_ixomeeting_chat_tip;
extern QString lng_ixomeeting_record;
extern QString lng_bottomarea_Integratedlayout;
extern QString lng_bottomarea_datalayout;
extern QString lng_bottomarea_videolayout;
// The texts ending in _homework do not fall back to those of the same name without the ending. A
// language file has to hold both, for example this key and lng_ixomeeting_userlist_tip.
extern QString lng_ixomeeting_userlist_tip_homework;
extern QString lng_ixomeeting_doclist_tip_homework;
extern QString lng_ixomeeting_chat_tip_homework;

// [notify_widget]
extern QString lng_ixomeeting_cancel;
extern QString lng_ixomeeting_cancelinfo;
extern QString lng_ixomeeting_cancelinfo_title;
extern QString lng_ixomeeting_initdocprogress;
extern QString lng_ixomeeting_docprogress;
extern QString lng_ixomeeting_senddoc_finished;
extern QString lng_ixomeeting_senddoc_failed;
extern QString lng_ixomeeting_changed;
extern QString lng_ixomeeting_upload;

// [share_widget]
extern QString lng_ixomeeting_docsend_noauthorized;
extern QString lng_deletedocument_title;
extern QString lng_deletedocument_hint;
extern QString lng_opendocument_tip;
extern QString lng_docdeleted_hint;

// [data_area]
extern QString lng_lng_ixomeeting_sharepeople;
// Do not build static or global objects from these texts. Such objects are initialised before
// main() normally runs, while the texts are filled later from initLanguage(), so they would keep a
// copy taken before loading.
extern QString lng_dataarea_whiteboard;
extern QString lng_shareprogram;
extern QString lng_ixomeeting_mainvideo;
extern QString lng_ixomeeting_equalvideo;
extern QString lng_ixomeeting_leftvideo;
extern QString lng_ixomeeting_rightvideo;
extern QString lng_ixomeeting_videoinvideo;
// The loader looks up the key string, not the variable's name. Renaming the variable alone changes
// no lookup, while changing the key string alone leaves the text empty unless the language files
// change with it.
extern QString lng_ixoeeting_videoboard;
extern QString lng_shareweb_forward;
extern QString lng_shareweb_back;
extern QString lng_shareweb_refresh;
extern QString lng_shareweb_webshare;
extern QString lng_data_pagechange;
extern QString lng_webview_unavailable;

// [start_widget]
extern QString lng_ixomeeting_copymeetinginformation;
extern QString lng_ixomeeting_copymeetinginfobtn;
extern QString lng_ixomeeting_cpybtn;
extern QString lng_ixomeeting_statetip;
extern QString lng_ixomeeting_shareurl;
extern QString lng_ixomeeting_shareurlpeople;
extern QString lng_ixomeeting_clickandwatch;
extern QString lng_ixomeeting_waitsynchronization;
extern QString lng_ixomeeting_broadcastnostart;
extern QString lng_ixomeeting_broadcastend;

// [video_loop_widget]
extern QString lng_ixomeeting_videoloop_title;
// Loading a second language assigns every listed text again. A key that the new file lacks becomes
// empty and does not keep the earlier language's text.
extern QString lng_ixomeeting_videoloop;
extern QString lng_ixomeeting_stoploop;
extern QString lng_ixomeeting_videoloop_count;
extern QString lng_ixomeeting_videoloop_time;

// [login_widget]
extern QString lng_ixomeeting_password;
extern QString lng_ixomeeting_loginsetting_noagent;
extern QString lng_ixomeeting_loginsetting_httpagent;
extern QString lng_ixomeeting_loginsetting_socksagent;
extern QString lng_ixomeeting_loginsetting_agent;
extern QString lng_ixomeeting_loginsetting_ip;
extern QString lng_ixoeeting_loginsetting_port;
extern QString lng_ixomeeting_loginsetting_name;
extern QString lng_ixomeeting_loginsetting_password;
extern QString lng__ixomeeting_networksetting;
extern QString lng_networkwidget_set;

// [down_up_file]
extern QString lng_ixomeeting_filetransferred;
extern QString lng_ixomeeting_upload_file;
extern QString lng_ixomeeting_loaddown_failed;
extern QString lng_ixomeeting_filename;
extern QString lng_ixomeeting_filesize;
extern QString lng_ixomeeting_sender;
extern QString lng_ixomeeting_download_progress;
extern QString lng_ixomeeting_upload_progress;
extern QString lng_ixomeeting_operation;
extern QString lng_ixomeeting_filetranfer_delete;
extern QString lng_ixomeeting_filetranfer_download;
extern QString lng_ixomeeting_filetranfer_cannel;
// QSettings handles backslash escapes in ini values: \n in a text becomes a line break, and a
// literal backslash has to be doubled. Spaces at either end of an unquoted value are dropped, so a
// text that needs them must be quoted.
extern QString lng_ixomeeting_link_download;
extern QString lng_ixomeeting_link_cannel;
extern QString lng_ixomeeting_link_open;
extern QString lng_ixomeeting_doc_download;
extern QString lng_ixomeeting_open_file;
extern QString lng_ixomeeting_filenum;
extern QString lng_ixomeeting_insertmovingdisk;
extern QString lng_ixomeeting_file_storage;
extern QString lng_ixomeeting_file_storage_limitup;
extern QString lng_ixomeeting_file_storage_limitrecord;

// [banner_widget]
extern QString lng_ixomeeting_showtovideo;
extern QString lng_ixomeeting_transparent;
extern QString lng_ixomeeting_defaultvalue;
extern QString lng_ixoeeting_font;
extern QString lng_ixoeeting_aligne_left;
extern QString lng_ixoeeting_aligne_center;
extern QString lng_ixoeeting_aligne_right;
extern QString lng_ixoeeting_fast;
extern QString lng_ixoeeeting_middle;
extern QString lng_ixoeeeting_slow;
extern QString lng_ixomeeting_subtitle;
extern QString lng_ixomeeting_banner;
extern QString lng_ixomeeting_align;
extern QString lng_ixomeeting_speed;
extern QString lng_ixomeeting_background_color;
extern QString lng_ixomeeting_position;
extern QString lng_ixomeeting_Height;
extern QString lng_ixoeeting_selectfont;
extern QString lng_ixoeeting_font_color;

// [settingVideo_widget]
extern QString lng_ixomeeting_audiovideo;
extern QString lng_ixomeeting_audio;
extern QString lng_ixomeeting_video;
extern QString lng_ixomeeting_mic_tip;
extern QString lng_ixomeeting_video_tip;
extern QString lng_ixomeeting_ratiovideo_tip;
extern QString lng_ixomeeting_speaker_tip;
extern QString lng_ixomeeting_testspeaker_tip;
extern QString lng_ixomeeting_definition_bighigh;
extern QString lng_ixomeeting_definition_high;
extern QString lng_ixomeeting_definition_middle;
extern QString lng_ixomeeting_definition_low;
extern QString lng_ixomeeting_definition_fluent;
extern QString lng_ixomeeting_tosubscreen;
extern QString lng_ixomeeting_primersubscreen;
extern QString lng_ixomeeting_videocontrol;
extern QString lng_ixomeeting_controltype;
extern QString lng_ixomeeting_controlport;
extern QString lng_ixomeeting_type_select;
extern QString lng_ixomeeting_port_select;
extern QString lng_ixomeeting_frame_tip;
extern QString lng_ixomeeting_bandwidth_tip;
extern QString lng_ixomeeting_auto;
extern QString lng_ixomeeting_quality;
extern QString lng_ixomeeting_video_capture;
extern QString lng_ixomeeting_pushbutton_multistream;
extern QString lng_ixomeeting_pushbutton_stop_multistream;
extern QString lng_ixomeeting_multistream_default;
extern QString lng_ixomeeting_multistream_select;
extern QString lng_ixomeeting_multistream_devicename;
extern QString lng_ixomeeting_multistream_videoname;
extern QString lng_ixomeeting_multistream_status;
extern QString lng_ixomeeting_video_window;
extern QString lng_ixomeeting_video_ratio;
extern QString lng_ixomeeting_remote_control;
extern QString lng_banner_set;
extern QString lng_banner_banner;
extern QString lng_banner_color;
extern QString lng_banner_hint;
extern QString lng_banner_background_color;
extern QString lng_banner_transparent;
extern QString lng_banner_font;
extern QString lng_banner_left;
extern QString lng_banner_middle;
extern QString lng_banner_right;
extern QString lng_banner_scroll;
// This text and the two after it bypass the "%appName%" replacement. The exception is made by key
// in isRawKey(), so another text that must keep the marker as written has to be added there, and
// renaming one of these keys means changing it there too.
extern QString lng_border_label;
extern QString lng_border_width;
extern QString lng_border_color;

// [liveupdate]
extern QString lng_update_WindowTitle;
extern QString lng_update_ExitUpdateButtonText;
extern QString lng_update_CacelButtonText;
extern QString lng_update_ExitUpdateTip;
extern QString lng_update_UpdateButtonText;
extern QString lng_update_CloseButtonText;
extern QString lng_update_DownloadButtonText;
extern QString lng_update_UpdateProgessTip;
extern QString lng_update_UpdateCompleteTip;
extern QString lng_update_UpdateFailTip;
extern QString lng_update_UpdateProgessFailTip;
extern QString lng_update_UpdatedeCompressTip;
extern QString lng_update_UpdatedeCompressFailTip;
extern QString lng_update_LauncherTip;
extern QString lng_update_existed_tip;

// [title_widget]
extern QString lng_title_start_broadcast_tip;
extern QString lng_title_stop_broadcast_tip;
extern QString lng_title_start_sharemovie_tip;
extern QString lng_title_stop_sharemovie_tip;
extern QString lng_title_start_sharedesktop_tip;
extern QString lng_title_fileshare_tip;
extern QString lng_title_deskhare_tip;
extern QString lng_title_eegshare_tip;
extern QString lng_title_mediashare_tip;
extern QString lng_title_filecabinet_tip;
extern QString lng_title_invite_tip;
extern QString lng_title_settings_tip;
extern QString lng_title_serverrecord;
extern QString lng_title_sign;
extern QString lng_title_serverrecording;
extern QString lng_title_startserverrecord;
extern QString lng_title_stopserverrecord;
extern QString lng_title_changerecorduser;
extern QString lng_title_selectusertitle;
extern QString lng_title_selectfocustitle;
extern QString lng_title_termcannotasfocus_tip;
extern QString lng_title_cannotasfocus_tip;
extern QString lng_title_summary_tip;
extern QString lng_title_eeg_tip;

// [system_tip_msg]
extern QString sys_tip_chairman_change;
// The sys_tip_ prefix makes no difference to loading. Like the others, these texts are found by
// section and key and get the "%appName%" replacement.
extern QString sys_tip_speaker_mode;
extern QString sys_tip_contolspeaker_mode;
extern QString sys_tip_freedo_mode;
extern QString sys_tip_contoldo_mode;
extern QString sys_tip_record_mode;
extern QString sys_tip_contolrecord_mode;
extern QString sys_tip_change_doc;
extern QString sys_tip_release_mainspeaker;
extern QString sys_tip_stop_sharesreen;
extern QString sys_tip_stop_shareweb;
extern QString sys_tip_stop_sharemedia;
// The four numbered texts are separate keys, not a list. Each is loaded on its own, so one may be
// empty while the rest are filled.
extern QString sys_tip_meetingtime1;
extern QString sys_tip_meetingtime2;
extern QString sys_tip_meetingtime3;
extern QString sys_tip_meetingtime4;
extern QString sys_tip_serverrecord;
extern QString sys_tip_handsupresult1;
extern QString sys_tip_handsupresult2;
extern QString sys_tip_messagetoolong;
extern QString sys_tip_chattargetleft;
extern QString sys_tip_filetoobig;

// [summary_widget]
extern QString lng_summary_cancel;
extern QString lng_summary_edit;
extern QString lng_summary_commit;
extern QString lng_summary_confirm;
extern QString lng_summary_editing_tip;
extern QString lng_summary_confirm_wait_tip;
extern QString lng_summary_confirmed_tip;
extern QString lng_summary_commitfailed_tip;
extern QString lng_summary_table;
extern QString lng_summary_name;
extern QString lng_summary_time;
extern QString lng_summary_sponsor;
extern QString lng_summary_doctor;
extern QString lng_summary_tips;
extern QString lng_summary_period;

// One key of a section and the variable its text goes to.
struct Entry {
    // Stored as a bare pointer and read as zero-terminated Latin-1, so it must outlive the table;
    // a string literal does. It must match the key in the language file.
    const char* key;
    // Not owned, and must not be null, as the loader assigns through it without a test. If two
    // entries point to one variable, the later one wins even when its key is absent, which empties
    // the text.
    QString* text;
};

// A heading of the language file with the keys looked up beneath it. The name goes to
// QSettings::beginGroup(), so with the name "login_widget" the key "lng_ixomeeting_password" is
// read as "login_widget/lng_ixomeeting_password". The same key can therefore stand in two sections
// without a clash.
struct Section {
    // Read as zero-terminated Latin-1 and not copied, so it must live as long as the table. If it
    // differs from the file's heading, all texts of the section end up empty.
    const char* name;
    // An empty list is allowed: it loads nothing and adds 0 to the count of texts found.
    std::vector<Entry> entries;
};

// Every section with its keys, in the order the loader reads them.
const std::vector<Section>& sections();

} // namespace LngTexts
