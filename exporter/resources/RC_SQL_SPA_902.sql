create or alter procedure NAV_SZLAEXP_SZLA_SPA_902 (
  PDATTOL date,
  PDATUIG date,
  PBTOKOD varchar(3),
  PNULNLK char(1))
returns (
  SZLASRC integer,
  SZLANUM integer,
  KELTDAT date,
  SZLASZAM varchar(20),
  SZLATIP varchar(3),
  ELOZMSZLASZAM varchar(20),
  VEVADOSZAM varchar(13),
  VEVNEV varchar(60),
  VEVCIM varchar(80),
  AFAOSZ numeric(15,4),
  VALKOD varchar(3),
  BRUOSZ numeric(15,4))
as
declare FORRAS integer;
declare FOPENZ varchar(3);
declare KELTEV integer;
declare BTOKOD varchar(3);
declare SORSZA integer;
declare STORNO char(1);
declare STONUM integer;
begin
  FORRAS = gen_id(C_SOURCE_ID, 0);
  select first 1 v.VALKOD from HOTVAL v where v.TIPUSA = 'F' into :FOPENZ;

  for select s.SZANUM, s.NAPDAT, s.KELTEV, s.BTOKOD, s.SORSZA,
             s.STORNO, s.STONUM,
             s.ADOSZA, s.VENNEV,
             substring(s.VENIRA || ' ' || s.VENVAR || ', ' || s.VENCIM from 1 for 80),
             s.OSSZEG
        from GYOSZA s
       where s.NAPDAT between :PDATTOL and :PDATUIG
         and s.BTOKOD = :PBTOKOD
         and s.BIZTIP is distinct from 'N'
       order by s.NAPDAT, s.BTOKOD, s.SORSZA
        into :SZLANUM, :KELTDAT, :KELTEV, :BTOKOD, :SORSZA,
             :STORNO, :STONUM,
             :VEVADOSZAM, :VEVNEV, :VEVCIM,
             :BRUOSZ
  do
  begin
    SZLASRC = FORRAS;
    VALKOD = FOPENZ;
    SZLASZAM = BTOKOD || '-' || KELTEV || '/' || SORSZA;

    if (STORNO = 'J') then
      SZLATIP = 'SZN';
    else
      SZLATIP = 'NOR';

    ELOZMSZLASZAM = null;
    if (SZLATIP = 'SZN') then
      select s.BTOKOD || '-' || s.KELTEV || '/' || s.SORSZA
        from GYOSZA s
       where s.SZANUM = :STONUM
        into :ELOZMSZLASZAM;

    select sum(p.AFAOSZ - coalesce(p.ENGAFA, 0))
      from GYOPEN p
     where p.SZANUM = :SZLANUM
      into :AFAOSZ;

    if (PNULNLK = 'N' or BRUOSZ not between -0.01 and 0.01) then
      suspend;
  end
end!!
