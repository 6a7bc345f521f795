// lumora's own options, as --help lists them after the host options.
#pragma once

constexpr const char* lumora_help = R"(
lumora options (before the file names; letters and values are case-blind):
  -b n        brightness percent (1-25500)      -bc n     contrast (0-25500)
  -by, -bn    beep when a picture is complete   -m n      video mode entry (0 = automatic)
  -s n        prescaling 1-8 (1 none, 3 fit the screen, 4 fit with equal scales ...)
  -sx n, -sy n  manual scales (1-999 %)         -t n      seconds per picture (43200 = no limit)
  -t type     AUTO, GIF, TIF, PCX or TXT        -fd n     display dither 1-8
  -ii y/n     invert                            -ig y/n   show GIF comments
  -ib y/n, -id y/n  brief or detailed information screens
  -dm path    browser path and mask             -ds n     sort: 0 none, 1 name, 2 date, 3 size
  -dl n       list: 0 names, 1 dates and sizes, 2 image sizes
  -wc y/n     centre in the window              -wx, -wy, -wox, -woy n  image window
  -zf n       zoom step (101-400 %)             -zp n     pan step (1-100 %)
  -kd -ko -km -kg n   console colours           -mn -mc -mx  preload: none, memory, XMS
  -md n, -me n, -ma n mark a mode disabled, enabled, unmarked for the automatic choice
  -p n, -pd dev, -px -py -pl -pt n, -pf y/n, -pc y/n, -ul n   printing
  -v name     extended video driver             -q        quit after reading the options
Run control:
  -rs         the name after the options is a slideshow script
  -rn         no title screen before a file list or slideshow
  -rg y/n     stay in graphics at the end       -re y/n   stop at the end of a file list
  -rk y/n     keep the display mode between pictures
  -rb y/n     progress bar while printing       -rm n     message position 0-9 (slideshow line)
  -rt y/n     print the line's text             -rf y/n   print every listed file
  -rl         the line is a file list even without names
  -cf y/n     256-colour modes use the fixed 3-3-2 colours
Good to know:
  A picture leaves by itself after 20 seconds: -t43200 keeps it until a key is
  pressed (a line -t43200 in LUMORX.CFG, in the program's directory, always).
  Large pictures open at 100 %: -s4 fits them to the screen keeping their shape.
  The browser shows DOS 8.3 names (long names as NAME~1.EXT aliases).
  A screen ending in "Press Enter to Continue" is left with Enter; Ctrl-C ends the run.
Examples:
  lumora                      browse the current directory
  lumora -s4 -t43200 *.gif    show every GIF file fitted to the screen, each until a key
  lumora -rs show.lst         run the slideshow script show.lst
)";
