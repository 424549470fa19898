<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CartridgeState</name>
    <message>
        <source>No backup of the old save was made.</source>
        <translation>元のセーブのバックアップは作成されていません。</translation>
    </message>
    <message>
        <source>Restore the old save from the backup %1 with Write RAM.</source>
        <translation>「セーブ書き込み」でバックアップ %1 から元のセーブを復元してください。</translation>
    </message>
    <message>
        <source>The chip erase did not finish: the cartridge may be blank or partly erased. FLASH it again.</source>
        <translation>チップの消去が完了していません：カートリッジは空か、一部だけ消去された状態の可能性があります。もう一度書き込んでください。</translation>
    </message>
    <message>
        <source>The cartridge was already erased: it is blank now, nothing was programmed.</source>
        <translation>カートリッジはすでに消去されています：現在は空で、何も書き込まれていません。</translation>
    </message>
    <message>
        <source>%1 of %2 blocks of the image are programmed and block %3 perhaps in part; the rest of the cartridge is blank. FLASH it again.</source>
        <translation>イメージの %2 ブロックのうち %1 ブロックを書き込み、ブロック %3 は一部だけ書き込まれた可能性があります。カートリッジの残りは空です。もう一度書き込んでください。</translation>
    </message>
    <message>
        <source>%1 of %2 blocks of the image are programmed; the rest of the cartridge is blank. FLASH it again.</source>
        <translation>イメージの %2 ブロックのうち %1 ブロックを書き込みました。カートリッジの残りは空です。もう一度書き込んでください。</translation>
    </message>
    <message>
        <source>All %1 blocks of the image are programmed, but the cartridge does not read back as the image. FLASH it again.</source>
        <translation>イメージの %1 ブロックをすべて書き込みましたが、カートリッジから読み戻した内容がイメージと一致しません。もう一度書き込んでください。</translation>
    </message>
    <message>
        <source>All %1 blocks of the image are programmed; the check did not finish.</source>
        <translation>イメージの %1 ブロックをすべて書き込みました。検査は完了していません。</translation>
    </message>
    <message>
        <source>The save memory&apos;s first byte was changed to find its size and could not be put back (it held 0x%1).</source>
        <translation>容量を調べるために変更したセーブメモリの先頭バイトを元に戻せませんでした（元の値は 0x%1）。</translation>
    </message>
    <message>
        <source>The save memory&apos;s first byte, changed for a moment to find its size, was put back: the save is as it was.</source>
        <translation>容量を調べるために一時的に変更したセーブメモリの先頭バイトは元に戻しました：セーブは元のままです。</translation>
    </message>
    <message>
        <source>The save may be partly written.</source>
        <translation>セーブは一部だけ書き込まれた可能性があります。</translation>
    </message>
    <message>
        <source>%1 of %2 save pages are written and page %3 perhaps in part; the rest of the save memory holds the old save.</source>
        <translation>セーブの %2 ページのうち %1 ページを書き込み、ページ %3 は一部だけ書き込まれた可能性があります。セーブメモリの残りは元のセーブのままです。</translation>
    </message>
    <message>
        <source>%1 of %2 save pages are written; the rest of the save memory holds the old save.</source>
        <translation>セーブの %2 ページのうち %1 ページを書き込みました。セーブメモリの残りは元のセーブのままです。</translation>
    </message>
    <message>
        <source>The whole save is written, but the save memory does not read back as the file.</source>
        <translation>セーブはすべて書き込みましたが、セーブメモリから読み戻した内容がファイルと一致しません。</translation>
    </message>
    <message>
        <source>The whole save is written; the check did not finish.</source>
        <translation>セーブはすべて書き込みました。検査は完了していません。</translation>
    </message>
    <message>
        <source>erase interrupted</source>
        <translation>消去が中断</translation>
    </message>
    <message>
        <source>cartridge blank</source>
        <translation>カートリッジは空</translation>
    </message>
    <message>
        <source>%1 of %2 blocks programmed</source>
        <translation>%1/%2 ブロック書き込み済み</translation>
    </message>
    <message>
        <source>save&apos;s first byte not put back</source>
        <translation>セーブの先頭バイトは未復元</translation>
    </message>
    <message>
        <source>save unchanged</source>
        <translation>セーブは変更なし</translation>
    </message>
    <message>
        <source>%1 of %2 save pages written</source>
        <translation>セーブ %1/%2 ページ書き込み済み</translation>
    </message>
</context>
<context>
    <name>ChecksPanel</name>
    <message>
        <source>Checks</source>
        <translation>検査</translation>
    </message>
    <message>
        <source>Write report</source>
        <translation>レポートを書く</translation>
    </message>
    <message>
        <source>Save a report beside each dump and save file</source>
        <translation>各吸い出しとセーブファイルの横にレポートを保存</translation>
    </message>
    <message>
        <source>Check file...</source>
        <translation>ファイル検査...</translation>
    </message>
    <message>
        <source>Check a ROM file without a reader</source>
        <translation>リーダーなしで ROM ファイルを検査</translation>
    </message>
    <message>
        <source>Add DAT...</source>
        <translation>DAT 追加...</translation>
    </message>
    <message>
        <source>Use one more DAT file until the program ends</source>
        <translation>プログラム終了まで DAT ファイルを追加で使う</translation>
    </message>
    <message>
        <source>Check ROM file</source>
        <translation>ROM ファイルを検査</translation>
    </message>
    <message>
        <source>WS/WSC Rom (*.ws *.wsc);;All files (*)</source>
        <translation>WS/WSC Rom (*.ws *.wsc);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Add DAT file</source>
        <translation>DAT ファイルを追加</translation>
    </message>
    <message>
        <source>DAT files (*.dat *.xml);;All files (*)</source>
        <translation>DAT ファイル (*.dat *.xml);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>loading DATs…</source>
        <translation>DAT を読み込み中…</translation>
    </message>
    <message>
        <source>DAT folder, read at start: %1</source>
        <translation>DAT フォルダー（起動時に読み込み）：%1</translation>
    </message>
    <message>
        <source>Read the ROM twice and compare</source>
        <translation>ROM を2回読んで比較する</translation>
    </message>
    <message>
        <source>Find bytes that read differently: slower, for a cartridge with doubtful contacts</source>
        <translation>読むたびに値が変わるバイトを見つけます：低速です。端子の接触が怪しいカートリッジ向け</translation>
    </message>
    <message>
        <source>DAT: %1, %2</source>
        <translation>DAT：%1、%2</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 ファイル</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 ファイル</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 エントリ</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 エントリ</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>Copy all</source>
        <translation>すべてコピー</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>名前を付けて保存...</translation>
    </message>
    <message>
        <source>Save console as...</source>
        <translation>ログの保存先...</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>テキストファイル (*.txt)</translation>
    </message>
    <message>
        <source>Console saved to file:</source>
        <translation>ログをファイルに保存しました:</translation>
    </message>
    <message>
        <source>Can not save the console to file:</source>
        <translation>ログをファイルに保存できません:</translation>
    </message>
    <message>
        <source>New output below</source>
        <translation>新しい出力が下にあります</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>ログ</translation>
    </message>
</context>
<context>
    <name>DatLibrary</name>
    <message>
        <source>Can not make the DAT folder: %1</source>
        <translation>DAT フォルダーを作成できません：%1</translation>
    </message>
    <message>
        <source>DAT refused: %1</source>
        <translation>DAT を拒否しました：%1</translation>
    </message>
    <message>
        <source>DAT loaded: %1 (%2)</source>
        <translation>DAT を読み込みました：%1（%2）</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 エントリ</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 エントリ</translation>
    </message>
</context>
<context>
    <name>DumpCheck</name>
    <message>
        <source>Can not write file: %1</source>
        <translation>ファイルを書き込めません：%1</translation>
    </message>
    <message>
        <source>Report: %1</source>
        <translation>レポート：%1</translation>
    </message>
    <message>
        <source>Can not write report: %1</source>
        <translation>レポートを書き込めません：%1</translation>
    </message>
    <message>
        <source>Can not open file: %1</source>
        <translation>ファイルを開けません：%1</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>ファイルが空です。</translation>
    </message>
    <message>
        <source>The file is larger than any cartridge.</source>
        <translation>ファイルがどのカートリッジよりも大きいです。</translation>
    </message>
    <message>
        <source>Can not read file: %1</source>
        <translation>ファイルを読み込めません：%1</translation>
    </message>
    <message>
        <source>Checking file: %1</source>
        <translation>ファイルを検査中：%1</translation>
    </message>
    <message>
        <source>Header: publisher %1, game %2, version %3, %4</source>
        <translation>ヘッダー：発売元 %1、ゲーム %2、バージョン %3、%4</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>モノクロ</translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>縦</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>横</translation>
    </message>
    <message>
        <source>Checksum %1, computed %2: MISMATCH</source>
        <translation>チェックサム %1、計算値 %2：不一致</translation>
    </message>
    <message>
        <source>Checksum not set, computed %1</source>
        <translation>チェックサム未設定、計算値 %1</translation>
    </message>
    <message>
        <source>Stored checksum %1 (checked when the ROM is dumped)</source>
        <translation>保存されたチェックサム %1（ROM の吸い出し時に検査）</translation>
    </message>
    <message>
        <source>CRC32: %1</source>
        <translation>CRC32：%1</translation>
    </message>
    <message>
        <source>MD5: %1</source>
        <translation>MD5：%1</translation>
    </message>
    <message>
        <source>SHA-1: %1</source>
        <translation>SHA-1：%1</translation>
    </message>
    <message>
        <source>SHA-256: %1</source>
        <translation>SHA-256：%1</translation>
    </message>
    <message>
        <source>Cartridge-sized copy: %1</source>
        <translation>カートリッジサイズのコピー：%1</translation>
    </message>
    <message>
        <source>Verified: %1 (%2, version %3)</source>
        <translation>検証済み：%1（%2、バージョン %3）</translation>
    </message>
    <message>
        <source>Not in any DAT.</source>
        <translation>どの DAT にもありません。</translation>
    </message>
    <message>
        <source>Close to %1 but different: clean the contacts and dump again.</source>
        <translation>%1 に近いが異なります：端子を清掃してもう一度吸い出してください。</translation>
    </message>
    <message>
        <source>Same size as a known image but different: clean the contacts and dump again.</source>
        <translation>既知のイメージと同じサイズですが内容が異なります：端子を清掃してもう一度吸い出してください。</translation>
    </message>
    <message>
        <source>No DAT loaded.</source>
        <translation>DAT が読み込まれていません。</translation>
    </message>
    <message>
        <source>No DAT loaded (DAT folder: %1).</source>
        <translation>DAT が読み込まれていません（DAT フォルダー：%1）。</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>ROM code %1 (%2), save code %3 (%4), mapper %5 (%6)</source>
        <translation>ROM コード %1（%2）、セーブコード %3（%4）、マッパー %5（%6）</translation>
    </message>
    <message>
        <source>Flags %1: %2, %3-bit ROM bus, %4</source>
        <translation>フラグ %1：%2、%3 ビット ROM バス、%4</translation>
    </message>
    <message>
        <source>1 ROM wait state</source>
        <translation>ROM ウェイトステート 1</translation>
    </message>
    <message>
        <source>no ROM wait state</source>
        <translation>ROM ウェイトステートなし</translation>
    </message>
    <message>
        <source>Start-up: far jump to %1:%2, maintenance %3</source>
        <translation>起動：%1:%2 へのファージャンプ、メンテナンス %3</translation>
    </message>
    <message>
        <source>Start-up: no far jump (first byte %1), maintenance %2</source>
        <translation>起動：ファージャンプなし（先頭バイト %1）、メンテナンス %2</translation>
    </message>
    <message>
        <source>Maintenance bit 7 is set: the colour console skips its boot splash.</source>
        <translation>メンテナンスのビット 7 が立っています：カラー本体は起動画面を飛ばします。</translation>
    </message>
    <message>
        <source>Maintenance bits 0-3 are set: the console will not start this game.</source>
        <translation>メンテナンスのビット 0-3 が立っています：本体はこのゲームを起動しません。</translation>
    </message>
    <message>
        <source>Version bit 7 is set: the console leaves its internal EEPROM writable.</source>
        <translation>バージョンのビット 7 が立っています：本体の内蔵 EEPROM は書き込み可能のままです。</translation>
    </message>
    <message>
        <source>the whole image</source>
        <translation>イメージ全体</translation>
    </message>
    <message>
        <source>Checksum %1: match over %2</source>
        <translation>チェックサム %1：%2で一致</translation>
    </message>
    <message>
        <source>Computed over %1: %2</source>
        <translation>%1での計算値：%2</translation>
    </message>
    <message>
        <source>The cartridge reads blank: every byte is %1.</source>
        <translation>カートリッジは空でした：すべてのバイトが %1 です。</translation>
    </message>
    <message>
        <source>The save memory is blank: every byte is %1.</source>
        <translation>セーブメモリは空です：すべてのバイトが %1 です。</translation>
    </message>
    <message>
        <source>Verified: %1 (%2)</source>
        <translation>検証済み：%1（%2）</translation>
    </message>
    <message>
        <source>the repeated %1 image</source>
        <translation>繰り返される %1 のイメージ</translation>
    </message>
    <message>
        <source>the last %1, the ROM size its header gives</source>
        <translation>末尾の %1（ヘッダーの ROM サイズ）</translation>
    </message>
    <message>
        <source>The data repeats a %1 image %2 times: the cartridge holds %1.</source>
        <translation>データは %1 のイメージの %2 回の繰り返しです：カートリッジの容量は %1 です。</translation>
    </message>
    <message>
        <source>The data repeats a %1 image %2 times: the save memory holds %1.</source>
        <translation>データは %1 のイメージの %2 回の繰り返しです：セーブメモリの容量は %1 です。</translation>
    </message>
    <message>
        <source>%1 image: CRC32 %2, SHA-1 %3</source>
        <translation>%1 イメージ：CRC32 %2、SHA-1 %3</translation>
    </message>
    <message>
        <source>Incomplete dump: the header gives %1. Use --size %2M or more.</source>
        <translation>吸い出しが不完全です：ヘッダーは %1 です。--size %2M 以上を指定してください。</translation>
    </message>
    <message>
        <source>Incomplete dump: the header gives %1. Choose ROM SIZE %2 Mb or more.</source>
        <translation>吸い出しが不完全です：ヘッダーは %1 です。「ROM サイズ」を %2 Mb 以上にしてください。</translation>
    </message>
    <message>
        <source>The dump is larger than the %1 the header gives.</source>
        <translation>吸い出したデータはヘッダーの %1 より大きいです。</translation>
    </message>
</context>
<context>
    <name>DumpNames</name>
    <message>
        <source>Can not rename %1 to %2.</source>
        <translation>%1 の名前を %2 に変更できません。</translation>
    </message>
    <message>
        <source>Renamed: %1 to %2</source>
        <translation>名前を変更しました：%1 → %2</translation>
    </message>
</context>
<context>
    <name>FileDrop</name>
    <message>
        <source>item</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>Dropped %1 ignored: only one ROM image (.ws, .wsc) or save file (.sav) starts FLASH or Write RAM.</source>
        <translation>ドロップされた %1 は無視しました。ROM イメージ (.ws, .wsc) かセーブファイル (.sav) を 1 つだけドロップすると、ROM 書き込みかセーブ書き込みを開始します。</translation>
    </message>
</context>
<context>
    <name>ReadROMThread</name>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Start dumping,please wait</source>
        <translation>吸い出しを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Can not create file.</source>
        <translation>ファイルを作成できません。</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>デバイスが応答しません。</translation>
    </message>
    <message>
        <source>Can not write file.</source>
        <translation>ファイルに書き込めません。</translation>
    </message>
    <message>
        <source>Dump finished, time : </source>
        <translation>吸い出し完了、所要時間: </translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Read twice: every block read the same both times.</source>
        <translation>2回読み込み：すべてのブロックが2回とも同じでした。</translation>
    </message>
    <message>
        <source>The cartridge header gives no known ROM size (code %1).</source>
        <translation>カートリッジのヘッダーに既知の ROM 容量がありません（コード %1）。</translation>
    </message>
    <message>
        <source>1 unstable byte</source>
        <translation>不安定なバイトは 1 個</translation>
    </message>
    <message>
        <source>%1 unstable bytes</source>
        <translation>不安定なバイトは %1 個</translation>
    </message>
    <message>
        <source>Read twice: 1 block read differently and was read again; %1, the file holds the value read most often: %2</source>
        <translation>2回読み込み：1 ブロックの読み込み結果が異なったため再度読み込みました。%1で、ファイルには最も多く読まれた値を保存しました：%2</translation>
    </message>
    <message>
        <source>Read twice: %1 blocks read differently and were read again; %2, the file holds the value read most often: %3</source>
        <translation>2回読み込み：%1 ブロックの読み込み結果が異なったため再度読み込みました。%2で、ファイルには最も多く読まれた値を保存しました：%3</translation>
    </message>
</context>
<context>
    <name>ReadRamThread</name>
    <message>
        <source>Error save size.</source>
        <translation>セーブサイズが正しくありません。</translation>
    </message>
    <message>
        <source>Not support.</source>
        <translation>このセーブタイプには対応していません。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Start reading,please wait</source>
        <translation>読み出しを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Can not create file.</source>
        <translation>ファイルを作成できません。</translation>
    </message>
    <message>
        <source>Can not write file.</source>
        <translation>ファイルに書き込めません。</translation>
    </message>
    <message>
        <source>Read finished, time : </source>
        <translation>読み出し完了、所要時間: </translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>The cartridge header names no save memory.</source>
        <translation>カートリッジのヘッダーにセーブメモリの指定がありません。</translation>
    </message>
    <message>
        <source>Read twice: both reads of every page agreed.</source>
        <translation>2回読み出し：すべてのページで2回の読み出しが一致しました。</translation>
    </message>
    <message>
        <source>Read twice: %1 of %2 pages read differently at first and were read again until two reads agreed.</source>
        <translation>2回読み出し：%2 ページ中 %1 ページは最初の読み出しが異なったため、2回の読み出しが一致するまで読み直しました。</translation>
    </message>
</context>
<context>
    <name>ReaderStatus</name>
    <message>
        <source>No reader attached</source>
        <translation>リーダー未接続</translation>
    </message>
    <message>
        <source>Reader %1 %2 (firmware)</source>
        <translation>リーダー %1 %2（ファームウェア）</translation>
    </message>
    <message>
        <source>Reader %1 in use by another program</source>
        <translation>リーダー %1 は他のプログラムが使用中</translation>
    </message>
    <message>
        <source>Reader %1 does not answer</source>
        <translation>リーダー %1 が応答しません</translation>
    </message>
    <message>
        <source>Reader %1 %2 (bootloader): an update did not finish, press Update to restore the firmware</source>
        <translation>リーダー %1 %2（ブートローダー）：更新が完了していません。「ファーム更新」を押してファームウェアを復元してください</translation>
    </message>
    <message>
        <source>Reader %1 cannot be locked: %2</source>
        <translation>リーダー %1 をロックできません：%2</translation>
    </message>
</context>
<context>
    <name>RunQuestions</name>
    <message>
        <source>the flash chip of %1</source>
        <translation>%1 のフラッシュチップ</translation>
    </message>
    <message>
        <source>a flash chip of unknown size (identifiers %1/%2)</source>
        <translation>容量不明のフラッシュチップ（識別子 %1/%2）</translation>
    </message>
    <message>
        <source>FLASH erases everything on %1, then writes the image.</source>
        <translation>書き込みは%1の内容をすべて消去してから、イメージを書き込みます。</translation>
    </message>
    <message>
        <source>The cartridge now holds:</source>
        <translation>カートリッジの現在の内容：</translation>
    </message>
    <message>
        <source>nothing: it reads blank (erased).</source>
        <translation>なし：空（消去済み）として読めます。</translation>
    </message>
    <message>
        <source>To be written: %1 (%2).</source>
        <translation>書き込むファイル：%1（%2）。</translation>
    </message>
    <message>
        <source>&quot;Dump it first&quot; keeps the whole chip (%1) in %2 before the erase. The save memory is not erased.</source>
        <translation>「先に吸い出す」を選ぶと、消去の前にチップ全体（%1）を %2 に保存します。セーブメモリは消去されません。</translation>
    </message>
    <message>
        <source>Update the reader&apos;s firmware (%1) to version %2?

The update cannot be cancelled once it starts. Keep the reader plugged in until it ends: unplugged half-way, it is left without a working firmware.</source>
        <translation>リーダーのファームウェア（%1）をバージョン %2 に更新しますか？

更新は開始すると中止できません。終わるまでリーダーを抜かないでください。途中で抜くと、リーダーは動作するファームウェアのない状態になります。</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>incomplete: the cartridge holds %1</source>
        <translation>不完全：カートリッジの容量は %1</translation>
    </message>
    <message>
        <source>close to %1 but different: clean the contacts and dump again</source>
        <translation>%1 に近いが異なります：端子を清掃してもう一度吸い出してください</translation>
    </message>
    <message>
        <source>close to a known image but different: clean the contacts and dump again</source>
        <translation>既知のイメージに近いが異なります：端子を清掃してもう一度吸い出してください</translation>
    </message>
    <message>
        <source>the header&apos;s checksum does not match the data</source>
        <translation>ヘッダーのチェックサムがデータと一致しません</translation>
    </message>
    <message>
        <source>the file was larger than the save memory</source>
        <translation>ファイルがセーブメモリより大きいです</translation>
    </message>
    <message>
        <source>verified: %1 (%2)</source>
        <translation>検証済み：%1（%2）</translation>
    </message>
    <message>
        <source>not in any DAT</source>
        <translation>どの DAT にもありません</translation>
    </message>
    <message>
        <source>%1: completed — %2</source>
        <translation>%1：完了 — %2</translation>
    </message>
    <message>
        <source>%1: success</source>
        <translation>%1：成功</translation>
    </message>
    <message>
        <source>%1: success — %2</source>
        <translation>%1：成功 — %2</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1：キャンセル</translation>
    </message>
    <message>
        <source>%1: failure</source>
        <translation>%1：失敗</translation>
    </message>
    <message>
        <source>%1: failure — %2</source>
        <translation>%1：失敗 — %2</translation>
    </message>
    <message>
        <source>%1: the header gives no known ROM size</source>
        <translation>%1：ヘッダーに既知の ROM サイズがありません</translation>
    </message>
    <message>
        <source>no save memory</source>
        <translation>セーブメモリなし</translation>
    </message>
    <message>
        <source>%1: ROM %2, save %3</source>
        <translation>%1：ROM %2、セーブ %3</translation>
    </message>
    <message>
        <source>not written: %1</source>
        <translation>書き込めなかったファイル：%1</translation>
    </message>
    <message>
        <source>the save memory is blank</source>
        <translation>セーブメモリは空です</translation>
    </message>
    <message>
        <source>the cartridge reads blank: is it inserted, with clean contacts?</source>
        <translation>カートリッジの読み出し結果が空です：カートリッジは差し込まれていますか、端子は汚れていませんか？</translation>
    </message>
    <message>
        <source>Completed — %1</source>
        <translation>完了 — %1</translation>
    </message>
    <message>
        <source>%1: running…</source>
        <translation>%1：実行中…</translation>
    </message>
    <message>
        <source>no reader attached</source>
        <translation>リーダー未接続</translation>
    </message>
    <message>
        <source>the reader runs its bootloader: press Update</source>
        <translation>リーダーはブートローダーで動作しています：「ファーム更新」を押してください</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
</context>
<context>
    <name>RunTexts</name>
    <message>
        <source>The reader does not answer</source>
        <translation>リーダーが応答しません</translation>
    </message>
    <message>
        <source>An earlier call to the reader has not returned yet; unplug the reader and plug it in again.</source>
        <translation>以前のリーダーへの呼び出しがまだ戻っていません。リーダーを取り外して、もう一度接続してください。</translation>
    </message>
    <message>
        <source>Plug in the reader and wait for its drive to appear (see Troubleshooting in the README).</source>
        <translation>リーダーを接続し、そのドライブが現れるまでお待ちください（README の「トラブルシューティング」を参照）。</translation>
    </message>
    <message>
        <source>The reader is in use by another program.</source>
        <translation>リーダーは他のプログラムが使用中です。</translation>
    </message>
    <message>
        <source>The reader (drive %1:) runs its bootloader: a firmware update did not finish. Press Update to restore its firmware.</source>
        <translation>リーダー（ドライブ %1:）はブートローダーで動作しています：ファームウェアの更新が完了していません。「ファーム更新」を押してファームウェアを復元してください。</translation>
    </message>
    <message>
        <source>Cancelled by the user.</source>
        <translation>ユーザーがキャンセルしました。</translation>
    </message>
    <message>
        <source>The reader cannot be locked: %1</source>
        <translation>リーダーをロックできません：%1</translation>
    </message>
</context>
<context>
    <name>SettingWSC</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>ROM SIZE:</source>
        <translation>ROM サイズ:</translation>
    </message>
    <message>
        <source>RAM TYPE:</source>
        <translation>RAM タイプ:</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM サイズ:</translation>
    </message>
    <message>
        <source>BURN TYPE:</source>
        <translation>書き込みモード:</translation>
    </message>
    <message>
        <source>Verify the data after writing</source>
        <translation>書き込み後にデータを検証する</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Read saves twice and compare</source>
        <translation>セーブを2回読んで比較する</translation>
    </message>
    <message>
        <source>Back up the save before writing</source>
        <translation>書き込み前にセーブをバックアップする</translation>
    </message>
    <message>
        <source>STABLE</source>
        <translation>安定</translation>
    </message>
    <message>
        <source>FAST</source>
        <translation>高速</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>Halvo Cartridge Driver/Dumper</source>
        <translation>Halvo カートリッジ読み書き・吸い出しツール</translation>
    </message>
    <message>
        <source>Wonderswan Cartridge Dumper</source>
        <translation>ワンダースワン カートリッジ吸い出しツール</translation>
    </message>
    <message>
        <source>Web site: &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</source>
        <translation>ウェブサイト: &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>本プログラムとデバイス（合わせて「セット」）でできること:
- 所有するカートリッジのゲームをバックアップし、PC で遊ぶ
- カートリッジと PC の間でセーブデータを転送する
- 自作のゲームを実機で直接テストする
  （書き換え可能なカートリッジが必要）
</translation>
    </message>
    <message>
        <source>Licence: &lt;a href=&quot;%1&quot;&gt;GNU General Public License, version 3 or later&lt;/a&gt;</source>
        <translation>ライセンス: &lt;a href=&quot;%1&quot;&gt;GNU 一般公衆利用許諾書（GPL）バージョン 3 以降&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Halvo Driver 1.0 build - </source>
        <translation>Halvo Driver 1.0 ビルド - </translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>WSC</source>
        <translation>WSC</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>An operation is still running. Closing the window cancels it: the unfinished file of a dump or save read is discarded, and a cartridge being written may be left half-written. Close anyway?</source>
        <translation>処理がまだ実行中です。ウィンドウを閉じると処理は中止されます。ROM 吸い出しやセーブ読み出しの途中のファイルは破棄され、書き込み中のカートリッジは書きかけのまま残ることがあります。それでも閉じますか？</translation>
    </message>
    <message>
        <source>An operation is running; wait for it to end before closing.</source>
        <translation>処理を実行中です。終了してから閉じてください。</translation>
    </message>
    <message>
        <source>Close the window? Its console holds this session&apos;s log (hashes, file names, backups), which is kept nowhere else.</source>
        <translation>ウィンドウを閉じますか？コンソールにはこのセッションの記録（ハッシュ、ファイル名、バックアップ）があり、ほかのどこにも保存されていません。</translation>
    </message>
</context>
<context>
    <name>TabWSC</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Halvo Driver Series for WS/WSC 1.0 started.</source>
        <translation>Halvo Driver シリーズ WS/WSC 版 1.0 を起動しました。</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>ROM 吸い出し</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>セーブ読み出し</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>ROM 書き込み</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>セーブ書き込み</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>ファーム更新</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>カートリッジの情報を表示します。</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>カートリッジから ROM を吸い出します。</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>カートリッジから SRAM を読み出します。</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>書き換え可能なカートリッジに ROM を書き込みます。</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>カートリッジに SRAM を書き込みます。</translation>
    </message>
    <message>
        <source>Update Firmwaree!</source>
        <translation>リーダーのファームウェアを更新します。</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;処理に失敗しました。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功しました！</translation>
    </message>
    <message>
        <source>FLASH TYPE: LOW SPEED</source>
        <translation>フラッシュ種別: 低速</translation>
    </message>
    <message>
        <source>FLASH TYPE: HIGH SPEED</source>
        <translation>フラッシュ種別: 高速</translation>
    </message>
    <message>
        <source>FLASH TYPE: FAST SPEED</source>
        <translation>フラッシュ種別: 超高速</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Flash cart information--</source>
        <translation><byte value="xd"/>
--書き換え可能カートリッジ情報--</translation>
    </message>
    <message>
        <source>FLASH SIZE: </source>
        <translation>フラッシュ容量: </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Unknow FLASH SIZE: </source>
        <translation>不明なフラッシュ容量、チップ ID: </translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>デバイスが応答しません。</translation>
    </message>
    <message>
        <source>Can not detect cartridge infomation.</source>
        <translation>カートリッジ情報を検出できません。コード: </translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Game information--</source>
        <translation><byte value="xd"/>
--ゲーム情報--</translation>
    </message>
    <message>
        <source>ROM SIZE: </source>
        <translation>ROM サイズ: </translation>
    </message>
    <message>
        <source>RAM SIZE: </source>
        <translation>RAM サイズ: </translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>RAM TYPE: </source>
        <translation>RAM タイプ: </translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>ROM の保存先...</translation>
    </message>
    <message>
        <source>WS/WSC Rom (*.ws *.wsc)</source>
        <translation>WS/WSC ROM ファイル (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>ROM のデータをファイルに書き出しています:</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>SRAM の保存先...</translation>
    </message>
    <message>
        <source>WS/WSC Save (*.sav)</source>
        <translation>WS/WSC セーブデータ (*.sav)</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>セーブデータをファイルに書き出しています:</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>ROM ファイルを選択</translation>
    </message>
    <message>
        <source>WS/WSC ROM Files (*.ws *.wsc)</source>
        <translation>WS/WSC ROM ファイル (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>ファイルの ROM をカートリッジに書き込んでいます:</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>セーブファイルを選択</translation>
    </message>
    <message>
        <source>WS/WSC Save Files (*.sav)</source>
        <translation>WS/WSC セーブファイル (*.sav)</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>ファイルのセーブデータをカートリッジに書き込んでいます:</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>%1 を使う</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>%1 のまま</translation>
    </message>
    <message>
        <source>The save was not written.</source>
        <translation>セーブは書き込まれませんでした。</translation>
    </message>
    <message>
        <source>The cartridge holds %1, more than its header gives (%2). Dump %1?</source>
        <translation>カートリッジには %1 のデータがあり、ヘッダーの示す %2 より大きいです。%1 を吸い出しますか？</translation>
    </message>
    <message>
        <source>The cartridge header gives %1 (%2), more than ROM SIZE %3. Dump %4, the smallest ROM SIZE that holds it?</source>
        <translation>カートリッジのヘッダーは %1（%2）で、「ROM サイズ」%3 より大きいです。それが収まる最小の「ROM サイズ」%4 で吸い出しますか？</translation>
    </message>
    <message>
        <source>Rename to %1</source>
        <translation>%1 に名前を変更</translation>
    </message>
    <message>
        <source>Rename the image and its reports to the name of its DAT entry</source>
        <translation>イメージとそのレポートの名前を DAT の項目名に変更します</translation>
    </message>
    <message>
        <source>Dropped image</source>
        <translation>ドロップされたイメージ</translation>
    </message>
    <message>
        <source>What should be done with %1?

Check it: its checksums, its header and its DAT entry, without a reader; nothing is written.
FLASH it: erase a rewritable cartridge and write the image into it (asked again before the erase).</source>
        <translation>%1 をどうしますか？

検査：チェックサム、ヘッダー、DAT の項目をリーダーなしで調べます。何も書き込みません。
書き込み：書き換え可能なカートリッジを消去して、このイメージを書き込みます（消去の前にもう一度確認します）。</translation>
    </message>
    <message>
        <source>Check it</source>
        <translation>検査する</translation>
    </message>
    <message>
        <source>FLASH it</source>
        <translation>書き込む</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>何もしない</translation>
    </message>
    <message>
        <source>Dump it first</source>
        <translation>先に吸い出す</translation>
    </message>
    <message>
        <source>Erase and FLASH</source>
        <translation>消去して書き込む</translation>
    </message>
    <message>
        <source>The file (%1) is larger than the save memory (%2). Writing it overwrites the start of the save memory again. Write it anyway?</source>
        <translation>ファイル（%1）がセーブメモリ（%2）より大きいです。書き込むとセーブメモリの先頭がもう一度上書きされます。それでも書き込みますか？</translation>
    </message>
</context>
<context>
    <name>TransferBar</name>
    <message>
        <source>Reading</source>
        <translation>読み出し中</translation>
    </message>
    <message>
        <source>Erasing</source>
        <translation>消去中</translation>
    </message>
    <message>
        <source>Programming</source>
        <translation>ROM 書き込み中</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>セーブ書き込み中</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>検証中</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>残り %1</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
</context>
<context>
    <name>TransferWorker</name>
    <message>
        <source>First difference at byte: %1 (0x%2)</source>
        <translation>最初の相違バイト位置: %1 (0x%2)</translation>
    </message>
    <message>
        <source>The file was left unchanged; the partial data was discarded.</source>
        <translation>ファイルは変更されていません。途中までのデータは破棄しました。</translation>
    </message>
    <message>
        <source>The output must be a regular file.</source>
        <translation>出力先は通常のファイルでなければなりません。</translation>
    </message>
    <message>
        <source>Can not write a file on the reader&apos;s drive.</source>
        <translation>リーダーのドライブにはファイルを書き込めません。</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>デバイスが応答しません。</translation>
    </message>
    <message>
        <source>The save reads differently each time, at offset %1.</source>
        <translation>セーブデータを読むたびに内容が異なります（オフセット %1）。</translation>
    </message>
    <message>
        <source>Verified: the save memory matches the file, %1.</source>
        <translation>検証済み：セーブメモリはファイルと一致しました（%1）。</translation>
    </message>
    <message>
        <source>Verified: the cartridge matches the image, 1 block.</source>
        <translation>検証済み：カートリッジはイメージと一致しました（1 ブロック）。</translation>
    </message>
    <message>
        <source>Verified: the cartridge matches the image, %1 blocks.</source>
        <translation>検証済み：カートリッジはイメージと一致しました（%1 ブロック）。</translation>
    </message>
</context>
<context>
    <name>UnfinishedRuns</name>
    <message>
        <source>The last FLASH did not finish (started %1, image %2): the cartridge is likely partly programmed. FLASH it again.</source>
        <translation>前回の ROM 書き込みが完了していません（開始 %1、イメージ %2）：カートリッジは一部だけ書き込まれている可能性が高いです。もう一度書き込んでください。</translation>
    </message>
    <message>
        <source>The last Write RAM did not finish (started %1, save %2): the cartridge&apos;s save is likely partly written, and no backup was made. Write the save again.</source>
        <translation>前回のセーブ書き込みが完了していません（開始 %1、セーブ %2）：カートリッジのセーブは一部だけ書き込まれている可能性が高く、バックアップもありません。もう一度セーブを書き込んでください。</translation>
    </message>
    <message>
        <source>The last Write RAM did not finish (started %1, save %2): the cartridge&apos;s save is likely partly written. Restore it from the backup %3 with Write RAM, or write the save again.</source>
        <translation>前回のセーブ書き込みが完了していません（開始 %1、セーブ %2）：カートリッジのセーブは一部だけ書き込まれている可能性が高いです。「セーブ書き込み」でバックアップ %3 から復元するか、もう一度セーブを書き込んでください。</translation>
    </message>
    <message>
        <source>The last Update did not finish (started %1): the reader may be left in its bootloader. Run Update again to restore its firmware.</source>
        <translation>前回のファームウェア更新が完了していません（開始 %1）：リーダーはブートローダーのままの可能性があります。もう一度「ファーム更新」を実行してファームウェアを復元してください。</translation>
    </message>
</context>
<context>
    <name>UpFWThread</name>
    <message>
        <source>Start Update firmware.</source>
        <translation>ファームウェアの更新を開始します。</translation>
    </message>
    <message>
        <source>Can not found device Driver.</source>
        <translation>リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Device: </source>
        <translation>デバイス: </translation>
    </message>
    <message>
        <source>Device not support.</source>
        <translation>このデバイスには対応していません。</translation>
    </message>
    <message>
        <source>Can not read device key.</source>
        <translation>デバイスキーを読み取れません。</translation>
    </message>
    <message>
        <source>Bootloader not support</source>
        <translation>このブートローダーには対応していません</translation>
    </message>
    <message>
        <source>Try reboot to bootloader please wait....</source>
        <translation>ブートローダーへの再起動を試みています。お待ちください....</translation>
    </message>
    <message>
        <source>System reboot, please wait 5 s....</source>
        <translation>システムを再起動しています。5 秒お待ちください....</translation>
    </message>
    <message>
        <source>System reboot....</source>
        <translation>システム再起動中....</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Start update firmware.</source>
        <translation>ファームウェアの書き込みを開始します。</translation>
    </message>
    <message>
        <source>Update init error.</source>
        <translation>更新の初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>更新中...</translation>
    </message>
    <message>
        <source>Update success for bank: </source>
        <translation>バンクの更新に成功しました: </translation>
    </message>
    <message>
        <source>Device not need update firmware.</source>
        <translation>このデバイスはファームウェアの更新が不要です。</translation>
    </message>
    <message>
        <source>Error Write Firmware: </source>
        <translation>ファームウェア書き込みエラー、バンク: </translation>
    </message>
    <message>
        <source>Upgrade firmware failed!</source>
        <translation>ファームウェアの更新に失敗しました！</translation>
    </message>
    <message>
        <source>Update firmware successful.</source>
        <translation>ファームウェアの更新に成功しました。</translation>
    </message>
    <message>
        <source>The reader&apos;s firmware was not changed.</source>
        <translation>リーダーのファームウェアは変更されていません。</translation>
    </message>
</context>
<context>
    <name>WriteFlashThread</name>
    <message>
        <source>Device no response.</source>
        <translation>デバイスが応答しません。</translation>
    </message>
    <message>
        <source>Time out. connection is not good.</source>
        <translation>タイムアウトしました。接続が不安定です。</translation>
    </message>
    <message>
        <source>Error file size.</source>
        <translation>ファイルサイズが正しくありません。</translation>
    </message>
    <message>
        <source>Error file size, need 64KB blocks, at most 16MB.</source>
        <translation>ファイルサイズが正しくありません。64KB 単位で 16MB 以下にしてください。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Can not flash rewriteable wsc cartridge.</source>
        <translation>書き換え可能な WSC カートリッジが検出されないため、書き込めません。</translation>
    </message>
    <message>
        <source>Eraseing rewriteable cartridge, please wait.</source>
        <translation>書き換え可能なカートリッジを消去しています。お待ちください。</translation>
    </message>
    <message>
        <source>Eraseing finished, time : </source>
        <translation>消去完了、所要時間: </translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Start flashing,please wait</source>
        <translation>ROM の書き込みを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Can not read file.</source>
        <translation>ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>Time out! Please try stable burn/flash mode!</source>
        <translation>タイムアウトしました。「書き込みモード」を STABLE にしてお試しください。</translation>
    </message>
    <message>
        <source>Flashing finished, time : </source>
        <translation>ROM 書き込み完了、所要時間: </translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>検証を開始します。お待ちください</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>検証エラー、ブロック位置: </translation>
    </message>
    <message>
        <source>The file changed after it was chosen.</source>
        <translation>ファイルが選択後に変更されました。</translation>
    </message>
    <message>
        <source>%1 of %2 blocks were blank (all 0xFF) and were skipped: the chip erase had already set them.</source>
        <translation>%2 ブロック中 %1 ブロックは空（すべて 0xFF）のためスキップしました：チップの消去ですでにその状態になっています。</translation>
    </message>
    <message>
        <source>Nothing was erased or written: the cartridge is as it was.</source>
        <translation>何も消去も書き込みもしていません：カートリッジは元のままです。</translation>
    </message>
    <message>
        <source>Dumping the cartridge before the erase, please wait</source>
        <translation>消去の前にカートリッジを吸い出しています。お待ちください</translation>
    </message>
    <message>
        <source>The cartridge reads differently each time, at offset %1.</source>
        <translation>カートリッジを読むたびに内容が異なります（オフセット %1）。</translation>
    </message>
    <message>
        <source>Can not back up the cartridge to %1.</source>
        <translation>カートリッジを %1 にバックアップできません。</translation>
    </message>
    <message>
        <source>Cartridge backup: %1</source>
        <translation>カートリッジのバックアップ: %1</translation>
    </message>
    <message>
        <source>No flash chip answered: this cartridge is not rewritable (its ROM is a mask ROM). FLASH needs a rewritable cartridge.</source>
        <translation>フラッシュチップが応答しません：このカートリッジは書き換えできません（ROM はマスク ROM です）。書き込みには書き換え可能なカートリッジが必要です。</translation>
    </message>
    <message>
        <source>The image is larger than the flash chip (%1).</source>
        <translation>イメージがフラッシュチップ（%1）より大きいです。</translation>
    </message>
</context>
<context>
    <name>WriteRamThread</name>
    <message>
        <source>Error file size.</source>
        <translation>ファイルサイズが正しくありません。</translation>
    </message>
    <message>
        <source>Error file size, need 64KB pages.</source>
        <translation>ファイルサイズが正しくありません。64KB を超える場合は 64KB 単位にしてください。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC リーダーが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Start writing,please wait</source>
        <translation>書き込みを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>デバイスが応答しません。</translation>
    </message>
    <message>
        <source>Can not read file.</source>
        <translation>ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>Writing finished, time : </source>
        <translation>書き込み完了、所要時間: </translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>検証を開始します。お待ちください</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>検証エラー、ブロック位置: </translation>
    </message>
    <message>
        <source>Can not back up the save to %1.</source>
        <translation>セーブデータを %1 にバックアップできません。</translation>
    </message>
    <message>
        <source>Save backup: %1</source>
        <translation>セーブのバックアップ: %1</translation>
    </message>
    <message>
        <source>The file changed after it was chosen.</source>
        <translation>ファイルが選択後に変更されました。</translation>
    </message>
    <message>
        <source>The cartridge has no save memory that keeps a write.</source>
        <translation>カートリッジには書き込んだ内容を保持するセーブメモリがありません。</translation>
    </message>
    <message>
        <source>The file is larger than the 16MB of save memory the reader can reach.</source>
        <translation>ファイルがリーダーの扱える 16MB のセーブメモリより大きいです。</translation>
    </message>
    <message>
        <source>%1 of %2 pages already held the file&apos;s data and were not written again.</source>
        <translation>%2 ページ中 %1 ページはすでにファイルと同じデータだったため、再度書き込みませんでした。</translation>
    </message>
    <message>
        <source>The file is larger than the cartridge&apos;s save memory (%1).</source>
        <translation>ファイルがカートリッジのセーブメモリ（%1）より大きいです。</translation>
    </message>
    <message>
        <source>The save memory repeats after its first %1.</source>
        <translation>セーブメモリは先頭の %1 の後で繰り返しています。</translation>
    </message>
</context>
</TS>
