; DVESA: lumora's extended video driver for VESA BIOS 1.2 cards.
;
; Loaded unchanged at offset 100h of a segment of its own and called far with the flags
; pushed (it returns with IRET), the function code in DL. It finds its modes through the
; VESA BIOS (4F00h controller information, 4F01h mode information), sets them with 4F02h
; and reaches display memory through window A at its segment, moved with 4F05h. Rows,
; reads and scrolls are split wherever they cross a window boundary.
;
; Modes offered: packed-pixel modes of 8 bits (palette kind 101: the program hands 8-bit
; RGB palettes to function 07h) and direct-colour modes of 15, 16 and 24 bits (kind 200,
; colours reported as 256 + the bits), in the order the BIOS lists them. Rows come as the
; mode stores its pixels (one byte, or two or three per pixel).
;
; Runs on the caller's stack; keeps every segment register and the stack as it found them.

        cpu     186
        org     100h

; The 8086 has only short conditional jumps: these reach any label of the driver.
%macro on 2                             ; function code, label
        cmp     dl, %1
        jne     %%other
        jmp     %2
%%other:
%endmacro
%macro refuse_if_carry 0
        jnc     %%ok
        jmp     refuse
%%ok:
%endmacro

; The window steps of a row: CX bytes from bank DX at window offset %1 (DI or SI), moved
; with MOVSB a bank's worth at a time, the next bank from its start; then on to %2.
%macro row_through_window 2             ; window offset register, label when done
%%piece:
        call    set_bank
        mov     bp, cx
%ifidni %1, si
        xchg    si, di
%endif
        call    limit_to_bank
%ifidni %1, si
        xchg    si, di
%endif
        sub     bp, cx
        rep     movsb
        test    bp, bp
        jz      %2
        mov     cx, bp
        inc     dx                      ; the next bank from its start (the offset wrapped to 0)
        jmp     %%piece
%endmacro

; One half of a block move: CX bytes between display memory at offset %5_high:%5_low,
; seen through segment register %1 and offset register %2, and copy_buffer, seen through
; %3:%4. BP holds the flags: with the direction flag set the buffer is walked from its
; last byte.
%macro block_through_window 5           ; window segment, window offset, buffer segment, buffer offset, offset name
        mov     %2, [cs:%5_low]
        mov     dx, [cs:%5_high]
        call    set_bank
        mov     %1, [cs:window_segment]
        push    cs
        pop     %3
        mov     %4, copy_buffer
        test    bp, 0400h
        jz      %%copy
        add     %4, cx
        dec     %4
%%copy: rep     movsb
%endmacro

        jmp     short entry
        times   8-($-$$) db 0
        db      'TARNQUIL'              ; signature
        db      4                       ; interface version
        times   32-($-$$) db 0

entry:  push    ds
        push    es
        push    bp
        cld
        on      02h, first_mode
        on      03h, next_mode
        on      05h, set_mode
        on      06h, done
        on      07h, set_palette
        on      10h, write_row
        on      20h, read_row
        on      30h, scroll_up
        on      38h, scroll_down
        on      40h, scroll_left
        on      48h, scroll_right
refuse: mov     ax, 1
done:   pop     bp
        pop     es
        pop     ds
        iret

; ---------------------------------------------------------------- mode enumeration

; 02h: asks the BIOS for its mode list, then answers as 03h.
first_mode:
        push    cs
        pop     es
        mov     di, info_block
        mov     ax, 4F00h
        int     10h
        cmp     ax, 004Fh
        jne     no_more_modes
        mov     ax, [cs:info_block+0Eh]
        mov     [cs:list_offset], ax
        mov     ax, [cs:info_block+10h]
        mov     [cs:list_segment], ax
        mov     word [cs:list_index], 0

; 03h: the next mode of the BIOS list that the driver can draw.
; AX mode, BX width, CX height, DX colours, SI palette kind; AX = 0 after the last.
next_mode:
        cmp     word [cs:list_segment], 0
        je      no_more_modes
.next:  les     si, [cs:list_offset]
        mov     bx, [cs:list_index]
        cmp     bx, 100                 ; a list longer than any card's ends here
        jae     no_more_modes
        shl     bx, 1
        mov     cx, [es:si+bx]
        cmp     cx, 0FFFFh
        je      no_more_modes
        inc     word [cs:list_index]
        call    mode_information
        jc      .next
        mov     ax, cx
        mov     bx, [cs:info_block+12h]
        mov     cx, [cs:info_block+14h]
        mov     dl, [cs:info_block+19h]
        xor     dh, dh
        mov     si, 101
        cmp     dl, 8
        je      .colours
        add     dx, 256                 ; direct colour: 256 + bits per pixel
        mov     si, 200
        jmp     done
.colours:
        mov     dx, 256
        jmp     done
no_more_modes:
        xor     ax, ax
        mov     word [cs:list_segment], 0
        jmp     done

; Mode information of mode CX into info_block. Carry set when the driver cannot use the
; mode: not supported, not graphics, no writable window A, or not 8-bit packed pixels or
; direct colour of 15, 16 or 24 bits.
mode_information:
        push    cx
        push    cs
        pop     es
        mov     di, info_block
        mov     ax, 4F01h
        int     10h
        pop     cx
        cmp     ax, 004Fh
        jne     .unusable
        mov     al, [cs:info_block]
        and     al, 11h                 ; supported, graphics
        cmp     al, 11h
        jne     .unusable
        mov     al, [cs:info_block+2]
        and     al, 05h                 ; window A present and writable
        cmp     al, 05h
        jne     .unusable
        cmp     word [cs:info_block+4], 0
        je      .unusable               ; no granularity
        mov     al, [cs:info_block+1Bh]
        mov     ah, [cs:info_block+19h]
        cmp     ax, 0804h               ; packed pixel, 8 bits
        je      .usable
        cmp     ax, 0F06h               ; direct colour, 15, 16 or 24 bits
        je      .usable
        cmp     ax, 1006h
        je      .usable
        cmp     ax, 1806h
        je      .usable
.unusable:
        stc
        ret
.usable:
        clc
        ret

; ---------------------------------------------------------------- entering a mode

; 05h: sets mode AX and keeps what drawing needs from its information.
set_mode:
        mov     cx, ax
        call    mode_information
        refuse_if_carry
        mov     bx, cx
        mov     ax, 4F02h
        int     10h
        cmp     ax, 004Fh
        jne     refuse
        mov     ax, [cs:info_block+10h]
        mov     [cs:line_bytes], ax
        mov     ax, [cs:info_block+12h]
        mov     [cs:mode_width], ax
        mov     ax, [cs:info_block+14h]
        mov     [cs:mode_height], ax
        mov     ax, [cs:info_block+8]
        mov     [cs:window_segment], ax
        mov     al, [cs:info_block+19h]
        add     al, 7
        shr     al, 3
        xor     ah, ah
        mov     [cs:pixel_bytes], ax
        ; Window positions count in units of the granularity (KB): 64 KB is 64/g units.
        mov     ax, 64
        xor     dx, dx
        div     word [cs:info_block+4]
        mov     [cs:bank_units], ax
        mov     word [cs:current_bank], 0FFFFh
        mov     ax, [cs:pixel_bytes]
        mul     word [cs:mode_width]
        mov     [cs:row_bytes], ax
        xor     ax, ax
        jmp     done

; 07h: 256 colours of 8-bit red, green, blue at BX:AX into the DAC (6 bits each).
set_palette:
        mov     ds, bx
        mov     si, ax
        mov     dx, 3C8h
        xor     al, al
        out     dx, al
        inc     dx
        mov     cx, 768
.component:
        lodsb
        shr     al, 2
        out     dx, al
        loop    .component
        xor     ax, ax
        jmp     done

; ---------------------------------------------------------------- rows

; DX:AX = the display memory offset of pixel BX in row AX.
pixel_offset:
        push    bx
        mul     word [cs:line_bytes]
        push    dx
        push    ax
        mov     ax, bx
        mul     word [cs:pixel_bytes]
        pop     bx
        add     ax, bx
        pop     bx
        adc     dx, bx
        pop     bx
        ret

; CX = the bytes of pixels BX..CX (CX - BX + 1 pixels); carry set when CX < BX.
row_length:
        sub     cx, bx
        jc      .empty
        inc     cx
        mov     ax, cx
        mul     word [cs:pixel_bytes]
        mov     cx, ax
        clc
.empty: ret

; Moves the window so that it shows the 64 KB bank DX (nothing when it already does).
set_bank:
        cmp     dx, [cs:current_bank]
        je      .same
        push    ax
        push    bx
        push    dx
        mov     [cs:current_bank], dx
        mov     ax, dx
        mul     word [cs:bank_units]
        mov     dx, ax
        xor     bx, bx
        mov     ax, 4F05h
        int     10h
        pop     dx
        pop     bx
        pop     ax
.same:  ret

; The bytes that can be moved at window offset DI of the current bank before its end,
; as CX limited to that (DI = 0 leaves all 64 KB).
limit_to_bank:
        test    di, di
        jz      .all
        push    ax
        mov     ax, di
        neg     ax                      ; bytes to the end of the bank
        cmp     cx, ax
        jbe     .fits
        mov     cx, ax
.fits:  pop     ax
.all:   ret

; 10h: ES:DI -> y, x1, x2; DS:SI -> the pixels.
write_row:
        mov     bx, [es:di+2]
        mov     cx, [es:di+4]
        call    row_length
        jc      .done
        mov     ax, [es:di]
        call    pixel_offset            ; DX:AX
        mov     di, ax
        mov     es, [cs:window_segment]
        row_through_window di, .done
.done:  xor     ax, ax
        jmp     done

; 20h: AX = y, BX = x1, CX = x2, ES:DI -> buffer. Only the 8-bit modes read back.
read_row:
        cmp     word [cs:pixel_bytes], 1
        jne     refuse
        push    ax
        call    row_length
        pop     ax
        jc      .done
        push    di
        call    pixel_offset
        mov     si, ax
        pop     di
        mov     ds, [cs:window_segment]
        row_through_window si, .done
.done:  xor     ax, ax
        jmp     done

; ---------------------------------------------------------------- scrolls

; Moves BX:CX bytes of display memory from offset DX:AX (source) to offset SI:DI
; (destination), upwards; with the direction flag set, downwards from the last bytes of
; both ranges (the offsets then name those last bytes). Through copy_buffer when source
; and destination lie in different banks.
move_block:
        mov     [cs:source_low], ax
        mov     [cs:source_high], dx
        mov     [cs:target_low], di
        mov     [cs:target_high], si
        mov     [cs:left_low], cx
        mov     [cs:left_high], bx
.piece: mov     ax, [cs:left_low]
        or      ax, [cs:left_high]
        jz      .end
        ; The piece: at most the buffer, what is left, and what both banks hold from there.
        mov     cx, copy_buffer_size
        cmp     word [cs:left_high], 0
        jne     .source
        cmp     cx, [cs:left_low]
        jbe     .source
        mov     cx, [cs:left_low]
.source:
        mov     ax, [cs:source_low]
        call    room_in_bank
        mov     ax, [cs:target_low]
        call    room_in_bank
        ; Copy CX bytes: into the buffer from the source bank, out to the target bank.
        pushf
        pop     bp
        push    cx
        block_through_window ds, si, es, di, source
        pop     cx
        push    cx
        block_through_window es, di, ds, si, target
        pop     cx
        ; Step the offsets and the count by the piece.
        test    bp, 0400h
        jnz     .down
        add     [cs:source_low], cx
        adc     word [cs:source_high], 0
        add     [cs:target_low], cx
        adc     word [cs:target_high], 0
        jmp     .count
.down:  sub     [cs:source_low], cx
        sbb     word [cs:source_high], 0
        sub     [cs:target_low], cx
        sbb     word [cs:target_high], 0
.count: sub     [cs:left_low], cx
        sbb     word [cs:left_high], 0
        jmp     .piece
.end:   ret

; CX limited to the bytes from window offset AX to the end of its bank (upwards) or to
; its start (downwards, the direction flag set).
room_in_bank:
        push    bp
        pushf
        pop     bp
        test    bp, 0400h
        pop     bp
        jnz     .down
        test    ax, ax
        jz      .ok
        neg     ax
        jmp     .limit
.down:  inc     ax
        jz      .ok                     ; FFFFh: the whole bank lies below
.limit: cmp     cx, ax
        jbe     .ok
        mov     cx, ax
.ok:    ret

; The screen's byte count for AX rows, as BX:CX.
rows_bytes:
        mul     word [cs:line_bytes]
        mov     bx, dx
        mov     cx, ax
        ret

; 30h: CX rows up. Rows CX.. move to 0..; the bottom rows keep their contents.
scroll_up:
        call    vertical_count
        refuse_if_carry
        push    ax
        mul     word [cs:line_bytes]    ; source: row n
        pop     bx
        push    dx
        push    ax
        mov     ax, [cs:mode_height]
        sub     ax, bx
        call    rows_bytes
        pop     ax
        pop     dx
        xor     si, si
        xor     di, di
        call    move_block
        xor     ax, ax
        jmp     done

; 38h: CX rows down, from the last byte backwards.
scroll_down:
        call    vertical_count
        refuse_if_carry
        mov     bx, [cs:mode_height]
        sub     bx, ax                  ; rows moved
        push    bx
        mov     ax, [cs:mode_height]
        call    last_byte_of_rows       ; target: the screen's last byte
        mov     si, dx
        mov     di, ax
        pop     ax
        call    last_byte_of_rows       ; source: the last byte of the rows moved
        push    ax
        push    dx
        mov     ax, [cs:mode_height]
        sub     ax, [cs:rows_moved_by]
        call    rows_bytes
        pop     dx
        pop     ax
        std
        call    move_block
        cld
        xor     ax, ax
        jmp     done

; DX:AX = the offset of the last byte of the first AX rows.
last_byte_of_rows:
        mul     word [cs:line_bytes]
        sub     ax, 1
        sbb     dx, 0
        ret

; AX = CX when 0 < CX < height (carry clear), else carry set.
vertical_count:
        mov     ax, cx
        mov     [cs:rows_moved_by], cx
        test    cx, cx
        jz      .no
        cmp     cx, [cs:mode_height]
        jae     .no
        clc
        ret
.no:    stc
        ret

; AX = CX when 0 < CX < width (carry clear), else carry set.
horizontal_count:
        mov     ax, cx
        test    cx, cx
        jz      .no
        cmp     cx, [cs:mode_width]
        jae     .no
        clc
        ret
.no:    stc
        ret

; 40h: every row moves CX pixels left.
scroll_left:
        call    horizontal_count
        refuse_if_carry
        mul     word [cs:pixel_bytes]
        mov     [cs:shift_bytes], ax
        mov     word [cs:row_number], 0
.row:   mov     ax, [cs:row_number]
        cmp     ax, [cs:mode_height]
        jae     .end
        mul     word [cs:line_bytes]
        mov     si, dx                  ; target: the row's start
        mov     di, ax
        add     ax, [cs:shift_bytes]    ; source: n pixels in
        adc     dx, 0
        xor     bx, bx
        mov     cx, [cs:row_bytes]
        sub     cx, [cs:shift_bytes]
        call    move_block
        inc     word [cs:row_number]
        jmp     .row
.end:   xor     ax, ax
        jmp     done

; 48h: every row moves CX pixels right, from its end backwards.
scroll_right:
        call    horizontal_count
        refuse_if_carry
        mul     word [cs:pixel_bytes]
        mov     [cs:shift_bytes], ax
        mov     word [cs:row_number], 0
.row:   mov     ax, [cs:row_number]
        cmp     ax, [cs:mode_height]
        jae     .end
        mul     word [cs:line_bytes]
        add     ax, [cs:row_bytes]
        adc     dx, 0
        sub     ax, 1                   ; target: the row's last byte
        sbb     dx, 0
        mov     si, dx
        mov     di, ax
        sub     ax, [cs:shift_bytes]    ; source: n pixels before it
        sbb     dx, 0
        xor     bx, bx
        mov     cx, [cs:row_bytes]
        sub     cx, [cs:shift_bytes]
        std
        call    move_block
        cld
        inc     word [cs:row_number]
        jmp     .row
.end:   xor     ax, ax
        jmp     done

; ---------------------------------------------------------------- data

list_offset     dw 0                    ; the BIOS's mode list (far pointer)
list_segment    dw 0
list_index      dw 0
line_bytes      dw 0                    ; of the mode set last
mode_width      dw 0
mode_height     dw 0
pixel_bytes     dw 1
row_bytes       dw 0                    ; width x bytes per pixel
window_segment  dw 0A000h
bank_units      dw 1
current_bank    dw 0FFFFh
source_low      dw 0
source_high     dw 0
target_low      dw 0
target_high     dw 0
left_low        dw 0
left_high       dw 0
rows_moved_by   dw 0
shift_bytes     dw 0
row_number      dw 0

info_block      equ $                   ; 256 bytes: VESA controller or mode information
copy_buffer     equ info_block + 256
copy_buffer_size equ 1024
driver_end      equ copy_buffer + copy_buffer_size
; The driver and its buffers fit the 4096-byte area (a negative count stops nasm).
        times   -((driver_end - $$) > 4096) db 0
